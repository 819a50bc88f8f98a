/*
 * Ties a room client to the scene through a map from the room's object ids to instances made from
 * registered templates. The client's events arrive in the handlers set by Initialize, which keep
 * the map current and pass the events on to the callbacks or to the instance concerned. A local
 * spawn makes the instance first and the room object after it, while an object of another player
 * waits for a ready scene. Both ways end in Bind, which Unbind undoes. Initialize must come before
 * joining or starting, and a template must be registered before objects with its key can be shown.
 */
#include "multiplayer/session/MultiplayerRunner.h"

#include "engine/core/Log.h"
#include "engine/scene/ObjectTemplate.h"
#include "multiplayer/session/NetworkObject.h"

#include <stdexcept>

namespace tolvane {

// Takes ownership of the client but only borrows the callbacks, which may be null and otherwise
// must stay alive while events can arrive.
void MultiplayerRunner::Initialize(std::unique_ptr<RoomClient> client, IMultiplayerRunnerCallbacks* callbacks) {
    _client = std::move(client);
    _callbacks = callbacks;
    RoomClient& room = *_client;
    room.PlayerJoined.Add(this, [this](const RoomPlayer& player) {
        if (_callbacks) {
            _callbacks->OnPlayerJoined(*this, player.id);
        }
    });
    room.PlayerLeft.Add(this, [this](PlayerId player) {
        _playerObjects.erase(player);
        if (_callbacks) {
            _callbacks->OnPlayerLeft(*this, player);
        }
    });
    room.RoomListUpdated.Add(this, [this] {
        if (_callbacks) {
            _callbacks->OnSessionListUpdated(*this, _client->RoomList());
        }
    });
    room.ShutDown.Add(this, [this](RoomEndReason reason) {
        // The instances go first, so the callback already finds the room's objects gone from the
        // map.
        DespawnAllLocally();
        if (_callbacks) {
            _callbacks->OnShutdown(*this, reason);
        }
    });
    room.ObjectSpawned.Add(this, [this](RoomObject& object) { OnObjectSpawned(object); });
    room.ObjectDespawned.Add(this, [this](RoomObject& object) { OnObjectDespawned(object); });
    room.AuthorityChanged.Add(this, [this](RoomObject& object) {
        if (NetworkObject* const networked = Find(object.Id())) {
            networked->StateAuthorityChanged.Invoke();
        }
    });
    // An RPC for an object that has no instance here is dropped, not kept for later.
    room.RpcReceived.Add(this, [this](const RoomRpc& rpc) {
        if (NetworkObject* const networked = Find(rpc.object)) {
            networked->RpcReceived.Invoke(rpc);
        }
    });
    room.Ticked.Add(this, [this](std::uint32_t tick) {
        // A handler may despawn objects, so the ids are taken first.
        std::vector<ObjectId> ids;
        for (const auto& [id, networked] : _objects) {
            if (networked && networked->HasStateAuthority()) {
                ids.push_back(id);
            }
        }
        for (const ObjectId id : ids) {
            // Looked up and tested again, because an earlier handler in this loop may have
            // despawned the object or given away its authority.
            if (NetworkObject* const networked = Find(id); networked && networked->HasStateAuthority()) {
                networked->Ticked.Invoke(tick);
            }
        }
    });
}

// Registering a key a second time replaces the earlier template. Key 0 is refused, so a template
// must be given a key of its own.
void MultiplayerRunner::RegisterTemplate(std::shared_ptr<ObjectTemplate> objectTemplate) {
    const NetworkObject* const networked = objectTemplate ? objectTemplate->GetComponent<NetworkObject>() : nullptr;
    if (!networked || networked->templateKey == 0) {
        Log::Error("[MultiplayerRunner] A networked template needs a NetworkObject with a template key.");
        return;
    }
    _templates[networked->templateKey] = std::move(objectTemplate);
}

Task<RoomStartResult> MultiplayerRunner::JoinLobbyAsync(RoomAuthValues auth, std::string region,
                                                        CancellationToken token) {
    return _client->JoinLobbyAsync(std::move(auth), std::move(region), token);
}

Task<RoomStartResult> MultiplayerRunner::StartAsync(RoomStartArgs args, CancellationToken token) {
    return _client->StartAsync(std::move(args), token);
}

Task<> MultiplayerRunner::ShutdownAsync(RoomEndReason reason) {
    if (_client) {
        _client->Shutdown(reason); // tells its end on the spot
    }
    // After a shutdown told by the client the map is already empty and this does nothing. It still
    // clears the instances when there is no client.
    DespawnAllLocally();
    co_return;
}

const std::optional<RoomEntry>& MultiplayerRunner::CurrentRoom() const {
    // The result is a reference, so without a client there must be a lasting empty value to refer
    // to.
    static const std::optional<RoomEntry> none;
    return _client ? _client->CurrentRoom() : none;
}

// The instance exists before the room knows of it, so that beforeSpawn can fill the initial words,
// which start as zeros and are sent with the spawn. The runner is set by then, but the room object
// is not.
NetworkObject& MultiplayerRunner::Spawn(const ObjectTemplate& objectTemplate, const Pose& pose,
                                        const std::function<void(NetworkObject&)>& beforeSpawn) {
    if (!IsInRoom()) {
        throw std::logic_error("a networked object is spawned in a room only");
    }
    const NetworkObject* const original = objectTemplate.GetComponent<NetworkObject>();
    if (!original) {
        throw std::logic_error("a networked template needs a NetworkObject on its root");
    }
    NetworkObject& networked = objectTemplate.Instantiate<NetworkObject>({.pose = pose});
    networked._runner = this;
    networked._initialWords.assign(networked.wordCount, 0);
    if (beforeSpawn) {
        beforeSpawn(networked);
    }
    RoomObject* made = nullptr;
    try {
        // While this is set, OnObjectSpawned ignores the client's event for our own object.
        // Without it a second instance would be made from the template. It must be reset on
        // failure too, or objects of other players would be ignored from then on.
        _spawning = true;
        made = &_client->Spawn(networked.templateKey, networked.authorityRule, pose, networked._initialWords);
        _spawning = false;
    } catch (...) {
        _spawning = false;
        // The room refused the object, so its instance must not stay behind in the scene.
        networked.Object().DestroyNow();
        throw;
    }
    Bind(networked, *made);
    return networked;
}

NetworkObject* MultiplayerRunner::Find(ObjectId id) const {
    const auto found = _objects.find(id);
    return found != _objects.end() ? found->second.Get() : nullptr;
}

// Keeps the id and not a pointer, so once the object is despawned GetPlayerObject gives null.
void MultiplayerRunner::SetPlayerObject(PlayerId player, NetworkObject& object) {
    _playerObjects[player] = object.Id();
}

NetworkObject* MultiplayerRunner::GetPlayerObject(PlayerId player) const {
    const auto found = _playerObjects.find(player);
    return found != _playerObjects.end() ? Find(found->second) : nullptr;
}

void MultiplayerRunner::SetSceneReady(bool ready) {
    // Set before the loop, because OnObjectSpawned returns at once while the scene is not ready.
    // The loop then makes up for objects that arrived in the meantime. Passing false removes
    // nothing; it only holds back new instances.
    _sceneReady = ready;
    if (!ready || !_client) {
        return;
    }
    for (const auto& [id, object] : _client->Objects()) {
        if (!_objects.contains(id)) {
            OnObjectSpawned(*object);
        }
    }
}

void MultiplayerRunner::OnFrame() {
    if (_client) {
        _client->Update();
    }
}

void MultiplayerRunner::OnDestroy() {
    if (_client) {
        _client->Shutdown(RoomEndReason::Normal);
    }
    // Must come before the client is released, because bound instances point to room objects that
    // the client gives out.
    DespawnAllLocally();
    _client.reset();
}

void MultiplayerRunner::OnObjectSpawned(RoomObject& object) {
    if (_spawning || !_sceneReady || _objects.contains(object.Id())) {
        return; // our own spawn binds itself; the others' wait until the scene takes them
    }
    const auto found = _templates.find(object.TemplateKey());
    if (found == _templates.end()) {
        // The object stays in the room without an instance. As it is not in the map, the next
        // SetSceneReady(true) tries it again.
        Log::Warning("[MultiplayerRunner] No template {} for a networked object of the room.", object.TemplateKey());
        return;
    }
    NetworkObject& networked = found->second->Instantiate<NetworkObject>({.pose = object.GetPose()});
    networked._runner = this;
    Bind(networked, object);
}

void MultiplayerRunner::OnObjectDespawned(RoomObject& object) {
    Unbind(object.Id(), true);
}

// Spawned is raised last, when the room object is set and the instance can be found by its id, so
// handlers can use both.
void MultiplayerRunner::Bind(NetworkObject& networked, RoomObject& object) {
    networked._room = &object;
    networked._initialWords.clear();
    _objects[object.Id()] = Ref<NetworkObject>(&networked);
    object.WordChanged.Add(&networked, [&networked](int index) { networked.WordChanged.Invoke(index); });
    networked.Spawned.Invoke();
}

void MultiplayerRunner::Unbind(ObjectId id, bool destroy) {
    const auto found = _objects.find(id);
    if (found == _objects.end()) {
        return;
    }
    // Copied before the erase, which ends the life of the map entry. Erasing before the event
    // means that a handler no longer finds the object, and that a nested Unbind of the same id
    // does nothing.
    const Ref<NetworkObject> networked = found->second;
    _objects.erase(found);
    if (!networked) {
        return;
    }
    networked->Despawned.Invoke();
    // Cleared only after Despawned, so that its handlers can still reach the room object.
    networked->_room = nullptr;
    if (destroy) {
        networked->Object().Destroy();
    }
}

void MultiplayerRunner::DespawnAllLocally() {
    // Starts from the first entry each time instead of iterating, because a Despawned handler may
    // remove further entries and would invalidate an iterator.
    while (!_objects.empty()) {
        Unbind(_objects.begin()->first, true);
    }
    _playerObjects.clear();
}

} // namespace tolvane
