/*
 * Keeps a player's name, car id, on-foot flag and pose in the network object beside it. The peer
 * with state authority writes them: stepping out of the car starts it, then each network tick
 * copies the local character's pose. Other peers read: a changed on-foot word shows or hides a
 * figure, and each frame moves the avatar along the received poses. A static registry finds
 * avatars by player and is updated before AvatarsChanged is raised, so that listeners see the new
 * state.
 */
#include "multiplayer/sync/NetworkPlayerAvatar.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameStatic.h"
#include "engine/core/Log.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "multiplayer/session/MultiplayerConfig.h"
#include "multiplayer/session/MultiplayerRunner.h"
#include "multiplayer/session/NetworkObject.h"
#include "multiplayer/sync/NetworkDataCodec.h"
#include "multiplayer/sync/RemoteCharacterVisual.h"
#include "multiplayer/ui/PlayerNameplate.h"
#include "shell/scenes/CustomSceneManager.h"
#include "vehicles/onfoot/OnFootModeController.h"
#include "vehicles/onfoot/PlayerCharacterController.h"

#include <map>

namespace tolvane {
namespace {

// Holds at most one avatar a player; a later spawn for the same player replaces the entry.
GameStatic<std::map<PlayerId, Ref<NetworkPlayerAvatar>>> registry;
GameStatic<Event<>> avatarsChanged;
const int GroundedHash = Animator::StringToHash("Grounded");

} // namespace

NetworkPlayerAvatar* NetworkPlayerAvatar::TryGet(PlayerId player) {
    const auto found = registry->find(player);
    return found != registry->end() && found->second ? found->second.Get() : nullptr;
}

std::string NetworkPlayerAvatar::GetDisplayName(PlayerId player) {
    const NetworkPlayerAvatar* const avatar = TryGet(player);
    return avatar ? avatar->DisplayName() : std::string("Player");
}

Event<>& NetworkPlayerAvatar::AvatarsChanged() {
    return *avatarsChanged;
}

NetworkObject* NetworkPlayerAvatar::Networked() const {
    return Object().GetComponent<NetworkObject>();
}

std::string NetworkPlayerAvatar::DisplayName() const {
    const NetworkObject* const n = Networked();
    return n ? NetworkDataCodec::UnpackName(n->Word(NameWord), n->Word(NameWord + 1), n->Word(NameWord + 2))
             : std::string("Player");
}

bool NetworkPlayerAvatar::IsOnFoot() const {
    const NetworkObject* const n = Networked();
    return n && n->Word(IsOnFootWord) != 0;
}

bool NetworkPlayerAvatar::Airborne() const {
    const NetworkObject* const n = Networked();
    return n && n->Word(AirborneWord) != 0;
}

ObjectId NetworkPlayerAvatar::VehicleId() const {
    const NetworkObject* const n = Networked();
    return n ? n->Word(VehicleIdWord) : 0;
}

// Must run on the copy before its spawn, when SetWord still writes the initial words. The name is
// expected as PackName gives it.
void NetworkPlayerAvatar::InitializeBeforeSpawn(const std::array<std::uint32_t, 3>& name, ObjectId vehicle) {
    if (NetworkObject* const n = Networked()) {
        for (int i = 0; i < 3; ++i) {
            n->SetWord(NameWord + i, name[static_cast<std::size_t>(i)]);
        }
        n->SetWord(VehicleIdWord, vehicle);
        n->SetWord(IsOnFootWord, 0);
    }
}

// HasStateAuthority is false until the spawn, so before it this does nothing;
// InitializeBeforeSpawn sets the first car.
void NetworkPlayerAvatar::SetCurrentVehicle(ObjectId vehicle) {
    if (NetworkObject* const n = Networked(); n && n->HasStateAuthority()) {
        n->SetWord(VehicleIdWord, vehicle);
    }
}

void NetworkPlayerAvatar::OnCreate() {
    if (NetworkObject* const n = Networked()) {
        n->Spawned.Add(this, &NetworkPlayerAvatar::OnSpawned);
        n->Despawned.Add(this, &NetworkPlayerAvatar::OnDespawned);
        n->Ticked.Add(this, &NetworkPlayerAvatar::OnTick);
        n->WordChanged.Add(this, &NetworkPlayerAvatar::OnWordChanged);
        // A Spawned event that came before the subscription won't be repeated, so its handler is
        // run here.
        if (n->IsSpawned()) {
            OnSpawned();
        }
    }
}

void NetworkPlayerAvatar::OnDestroy() {
    if (NetworkObject* const n = Networked()) {
        n->Spawned.Remove(this);
        n->Despawned.Remove(this);
        n->Ticked.Remove(this);
        n->WordChanged.Remove(this);
    }
    Unregister();
}

void NetworkPlayerAvatar::OnSpawned() {
    Object().KeepAcrossScenes();
    const NetworkObject* const n = Networked();
    // Registered for the player who spawned it, which never changes; its authority may leave before it goes.
    _registeredAs = n->Spawner();
    (*registry)[_registeredAs] = Ref<NetworkPlayerAvatar>(this);
    _registered = true;
    AvatarsChanged().Invoke();
    if (n->HasStateAuthority()) {
        if (const auto onFoot = OnFootModeController::Instance()) {
            onFoot->ModeChanged.Add(this, &NetworkPlayerAvatar::OnLocalModeChanged);
            _subscribed = true;
        }
    } else if (IsOnFoot()) {
        // WordChanged reports changes, not the value a word starts with, so someone already on
        // foot is shown from here.
        RefreshSeatState();
    }
    RefreshDebugNames();
}

void NetworkPlayerAvatar::RefreshDebugNames() {
    const NetworkObject* const n = Networked();
    if (!n || !n->Runner()) {
        return;
    }
    const std::string tag = n->StateAuthority() == n->LocalPlayer() ? "LOCAL" : "OTHER";
    const std::string name = DisplayName();
    // Skips renaming while tag and name are the same. A caller with a new object to name clears
    // the key first, or that object would be passed over.
    if (tag + name == _appliedNameKey) {
        return;
    }
    _appliedNameKey = tag + name;
    Object().SetName("NetworkPlayer_" + tag + "_" + name);
    if (_remoteVisual) {
        _remoteVisual->Object().SetName("Character_Remote_" + tag + "_" + name);
    }
    if (n->HasStateAuthority() && _localCharacter) {
        _localCharacter->Object().SetName("Character_Player_LOCAL_" + name);
    }
}

// Runs on despawn and again on destruction; the two flags make the second call do nothing.
void NetworkPlayerAvatar::Unregister() {
    if (_registered) {
        // A newer avatar of the same player may have taken the entry, and it must not be removed
        // with this one.
        if (const auto found = registry->find(_registeredAs); found != registry->end() && found->second.Get() == this) {
            registry->erase(found);
        }
        _registered = false;
    }
    if (_subscribed) {
        if (const auto onFoot = OnFootModeController::Instance()) {
            onFoot->ModeChanged.Remove(this);
        }
        _subscribed = false;
    }
}

void NetworkPlayerAvatar::OnDespawned() {
    Unregister();
    if (_remoteVisual) {
        _remoteVisual->Object().Destroy();
        _remoteVisual = nullptr;
    }
    AvatarsChanged().Invoke();
}

void NetworkPlayerAvatar::OnLocalModeChanged(bool onFoot) {
    NetworkObject* const n = Networked();
    if (!n || !n->HasStateAuthority()) {
        return;
    }
    n->SetWord(IsOnFootWord, onFoot ? 1 : 0);
    if (!onFoot) {
        return;
    }
    if (!_localCharacter) {
        if (const auto controller = OnFootModeController::Instance(); controller && controller->Character()) {
            _localCharacter = Ref<Transform>(&controller->Character()->GetTransform());
            _localAnimator = controller->Character()->animator;
            _appliedNameKey.clear();
            RefreshDebugNames();
        }
    }
    if (_localCharacter) {
        // Others see the player where they stepped out, not sliding there from where the avatar last stood.
        const Pose pose = _localCharacter->GetPose();
        GetTransform().SetPose(pose);
        // OnTick measures its next step from here, so the walk's first tick isn't taken for a jump
        // from where the last walk ended.
        _lastOwnerPosition = pose.position;
        n->WritePose(pose, true);
    }
}

void NetworkPlayerAvatar::OnTick(std::uint32_t /*tick*/) {
    NetworkObject* const n = Networked();
    if (!n || !n->HasStateAuthority() || !IsOnFoot() || !_localCharacter) {
        return;
    }
    const Pose pose = _localCharacter->GetPose();
    // A broken pose is dropped before it reaches the others, and the last good position stays the
    // reference for the jump test.
    if (!math::IsFinite(pose.position) || !math::IsFinite(pose.rotation)) {
        return;
    }
    // A step longer than the limit within one tick counts as a teleport, so the others jump
    // instead of sliding through the gap.
    const bool jump =
        math::LengthSquared(pose.position - _lastOwnerPosition) > TeleportDetectDistance * TeleportDetectDistance;
    GetTransform().SetPose(pose);
    n->WritePose(pose, jump);
    _lastOwnerPosition = pose.position;
    if (_localAnimator) {
        n->SetWord(AirborneWord, _localAnimator->GetBool(GroundedHash) ? 0 : 1);
    }
}

void NetworkPlayerAvatar::OnWordChanged(int word) {
    if (word == IsOnFootWord) {
        RefreshSeatState();
    }
}

// Brings the remote figure in line with the on-foot word, and can be called again at any time. The
// holder of the authority is left out, as they have the local character.
void NetworkPlayerAvatar::RefreshSeatState() {
    const NetworkObject* const n = Networked();
    if (!n || n->HasStateAuthority()) {
        return;
    }
    if (!IsOnFoot()) {
        if (_remoteVisual) {
            _remoteVisual->Object().SetActive(false); // its nameplate hides with it
        }
        return;
    }
    if (!_remoteVisual) {
        if (!CustomSceneManager::IsGameSceneActiveNow()) {
            // OnFrame calls again once a game scene is active.
            _visualDeferred = true;
            return;
        }
        // Cleared before the checks below, so that a missing template is logged once and not by a
        // retry each frame.
        _visualDeferred = false;
        const auto config = MultiplayerConfig::Instance();
        if (!config || !config->remoteCharacterTemplate) {
            Log::Error("[NetworkPlayerAvatar] RemoteCharacterTemplate is not wired in MultiplayerConfig.");
            return;
        }
        // As a child of the avatar, the figure moves with the pose that FollowNetworkPose sets.
        SceneObject& figure = Instantiate(config->remoteCharacterTemplate->Root(), {.parent = &Object()});
        figure.GetTransform().SetLocalPose({});
        figure.SetTag({});
        _remoteVisual = Ref<RemoteCharacterVisual>(figure.GetComponent<RemoteCharacterVisual>());
        if (!_remoteVisual) {
            Log::Error("[NetworkPlayerAvatar] The remote character template has no RemoteCharacterVisual.");
            figure.Destroy();
            return;
        }
        _appliedNameKey.clear();
        RefreshDebugNames();
    }
    _remoteVisual->Object().SetActive(true);
    _remoteVisual->ShowNameplate(DisplayName());
}

void NetworkPlayerAvatar::OnFrame() {
    const NetworkObject* const n = Networked();
    if (!n || !n->IsSpawned() || n->HasStateAuthority()) {
        return;
    }
    FollowNetworkPose(*n);
    if (_visualDeferred && CustomSceneManager::IsGameSceneActiveNow()) {
        RefreshSeatState();
    }
    if (_remoteVisual && IsOnFoot()) {
        _remoteVisual->SetAirborne(Airborne());
    }
}

// Draws the avatar at a tick slightly in the past, chosen so that two received poses usually lie
// around it. The delay is the smoothed age at which poses arrive plus a fixed margin.
void NetworkPlayerAvatar::FollowNetworkPose(const NetworkObject& n) {
    const Pose latest = n.NetworkPose();
    if (glm::dot(latest.rotation, latest.rotation) < 0.5f || !math::IsFinite(latest.position)) {
        return; // nothing received yet
    }
    const MultiplayerRunner* const runner = n.Runner();
    // Outside a room there is no running clock, and time stands at the latest state's tick.
    const bool clocked = runner && runner->IsInRoom();
    const float now = clocked ? static_cast<float>(runner->Client().Tick()) + runner->Client().TickAlpha()
                              : static_cast<float>(n.LastTick());
    // A jump (out of a car, a respawn) is shown at once; a walk is drawn between the poses received, a little behind
    // the newest, so that the figure moves smoothly however unevenly they arrive.
    if (_poseSampleCount == 0 || n.TeleportKey() != _appliedTeleportKey) {
        // The old samples are dropped, so that no later frame blends across the jump, and the
        // delay is measured afresh.
        _appliedTeleportKey = n.TeleportKey();
        _poseSamples[0] = {n.LastTick(), latest};
        _poseSampleCount = 1;
        _arrivalAgeTicks = std::max(0.0f, now - static_cast<float>(n.LastTick()));
        GetTransform().SetPose(latest);
        return;
    }
    // Only newer ticks are stored. The samples therefore rise strictly, which keeps the division
    // below from ever being by zero.
    if (n.LastTick() > _poseSamples[_poseSampleCount - 1].tick) {
        if (_poseSampleCount == PoseSampleCount) {
            std::move(_poseSamples.begin() + 1, _poseSamples.end(), _poseSamples.begin());
            --_poseSampleCount;
        }
        _poseSamples[_poseSampleCount++] = {n.LastTick(), latest};
        // After a long gap, the cap lets a single pose raise the average by at most 2.5 ticks.
        const float age = std::clamp(now - static_cast<float>(n.LastTick()), 0.0f, 25.0f);
        // Moves a tenth of the way to the new age, so one late pose hardly shifts the drawing:
        // from 2 ticks, an age of 4 gives 2.2.
        _arrivalAgeTicks += (age - _arrivalAgeTicks) * 0.1f;
    }
    const float shownTick = now - _arrivalAgeTicks - InterpolationMarginTicks;
    const PoseSample& newest = _poseSamples[_poseSampleCount - 1];
    // Stays the answer when the shown time has passed every sample: the figure waits there and
    // isn't carried on by guesswork.
    Pose shown = newest.pose;
    if (shownTick <= static_cast<float>(_poseSamples[0].tick)) {
        shown = _poseSamples[0].pose;
    } else {
        for (std::size_t i = 1; i < _poseSampleCount; ++i) {
            const PoseSample& before = _poseSamples[i - 1];
            const PoseSample& after = _poseSamples[i];
            if (shownTick < static_cast<float>(after.tick)) {
                // With samples at ticks 95 and 100, a shown tick of 97 gives t = 0.4.
                const float t =
                    (shownTick - static_cast<float>(before.tick)) / static_cast<float>(after.tick - before.tick);
                shown = {math::Lerp(before.pose.position, after.pose.position, t),
                         math::Slerp(before.pose.rotation, after.pose.rotation, t)};
                break;
            }
        }
    }
    GetTransform().SetPose(shown);
}

} // namespace tolvane
