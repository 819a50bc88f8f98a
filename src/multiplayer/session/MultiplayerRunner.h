#pragma once

#include "engine/async/Task.h"
#include "engine/scene/Component.h"
#include "services/rooms/RoomClient.h"

#include <functional>
#include <map>
#include <memory>

namespace tolvane {

class MultiplayerRunner;
class NetworkObject;
class ObjectTemplate;
class RoomService;

/// What a runner tells its owner. Everything arrives on the main thread, from the runner's frame.
class IMultiplayerRunnerCallbacks {
public:
    virtual void OnPlayerJoined(MultiplayerRunner& runner, PlayerId player) = 0;
    virtual void OnPlayerLeft(MultiplayerRunner& runner, PlayerId player) = 0;
    /// The connection ended after a start began: refused, closed, or lost.
    virtual void OnShutdown(MultiplayerRunner& runner, RoomEndReason reason) = 0;
    virtual void OnSessionListUpdated(MultiplayerRunner& runner, const std::vector<RoomEntry>& rooms) = 0;

protected:
    ~IMultiplayerRunnerCallbacks() = default;
};

/// One connection to the room service, either to a region's lobby or to one room, as a component of a scene object.
/// It services its client each frame and keeps the room's networked objects in the scene: the ones this player spawns,
/// and a copy of every other player's, made from the template with the same key.
class MultiplayerRunner final : public Component {
public:
    /// Before the first start.
    void Initialize(std::unique_ptr<RoomClient> client, IMultiplayerRunnerCallbacks* callbacks);
    /// The templates that other players' objects are copied from, by their NetworkObject::templateKey.
    void RegisterTemplate(std::shared_ptr<ObjectTemplate> objectTemplate);

    Task<RoomStartResult> JoinLobbyAsync(RoomAuthValues auth, std::string region, CancellationToken token = {});
    Task<RoomStartResult> StartAsync(RoomStartArgs args, CancellationToken token = {});
    /// Closes the connection and waits until the client has told its end; despawns every object of the room here.
    Task<> ShutdownAsync(RoomEndReason reason = RoomEndReason::Normal);

    RoomClient& Client() const { return *_client; }
    bool IsRunning() const { return _client && _client->IsRunning(); }
    bool IsInLobby() const { return _client && _client->IsInLobby(); }
    bool IsInRoom() const { return _client && _client->IsInRoom(); }
    PlayerId LocalPlayer() const { return _client ? _client->LocalPlayer() : NoPlayer; }
    bool IsMasterClient() const { return _client && _client->IsMasterClient(); }
    PlayerId MasterClient() const { return _client ? _client->MasterClient() : NoPlayer; }
    bool IsPlayerActive(PlayerId player) const { return _client && _client->IsPlayerActive(player); }
    const std::optional<RoomEntry>& CurrentRoom() const;

    /// Copies the template into the scene at the pose, runs `beforeSpawn` on the copy (it writes the initial words),
    /// and spawns it in the room with this player's state authority. Throws std::logic_error outside a room.
    NetworkObject& Spawn(const ObjectTemplate& objectTemplate, const Pose& pose,
                         const std::function<void(NetworkObject&)>& beforeSpawn = {});
    NetworkObject* Find(ObjectId id) const;
    /// The scene objects of the room, by id.
    const std::map<ObjectId, Ref<NetworkObject>>& Objects() const { return _objects; }

    /// The object that stands for a player (its avatar), or null.
    void SetPlayerObject(PlayerId player, NetworkObject& object);
    NetworkObject* GetPlayerObject(PlayerId player) const;

    /// Other players' objects are copied into the scene only once it takes them: from the first frame of the online
    /// game on, not into the garage in which the room was entered.
    void SetSceneReady(bool ready);

private:
    void OnFrame() override;
    void OnDestroy() override;

    void OnObjectSpawned(RoomObject& object);
    void OnObjectDespawned(RoomObject& object);
    void Bind(NetworkObject& networked, RoomObject& object);
    void Unbind(ObjectId id, bool destroy);
    void DespawnAllLocally();

    std::unique_ptr<RoomClient> _client;
    IMultiplayerRunnerCallbacks* _callbacks = nullptr;
    std::map<std::uint32_t, std::shared_ptr<ObjectTemplate>> _templates;
    std::map<ObjectId, Ref<NetworkObject>> _objects;
    std::map<PlayerId, ObjectId> _playerObjects;
    bool _spawning = false;
    bool _sceneReady = false;
};

} // namespace tolvane
