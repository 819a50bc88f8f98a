/*
 * Keeps one car of an online room in step between the player who simulates it and the others who
 * draw it. The client with state authority writes pose, motion, steering, flags and damage into
 * networked words in OnTick; elsewhere SetUpProxyAsync builds a copy from the static words and
 * OnFrame moves it by dead reckoning. _followLocalCar tells which role this instance plays:
 * BindLocalCar and TakeOverAsLocal turn it on, a loss of authority turns it off. Driver figure,
 * nameplate and minimap marker are derived from the words by RefreshPresentation, which can be
 * called again at any moment.
 */
#include "multiplayer/sync/NetworkVehicle.h"

#include "engine/animation/IkRig.h"
#include "engine/async/Wait.h"
#include "engine/core/GameStatic.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "gameplay/minimap/MinimapMarker.h"
#include "garage/customization/VehicleCustomizationBehaviour.h"
#include "multiplayer/session/MultiplayerConfig.h"
#include "multiplayer/session/MultiplayerManager.h"
#include "multiplayer/session/MultiplayerRunner.h"
#include "multiplayer/session/NetworkObject.h"
#include "multiplayer/sync/NetworkPlayerAvatar.h"
#include "multiplayer/ui/PlayerNameplate.h"
#include "shell/scenes/CustomSceneManager.h"
#include "shell/scenes/GameManager.h"
#include "vehicles/behaviours/DriverCharacterRig.h"
#include "vehicles/behaviours/MainVehicleBehaviour.h"
#include "vehicles/behaviours/VehicleContainer.h"
#include "vehicles/behaviours/VehicleDriverBehaviour.h"
#include "vehicles/behaviours/VehicleKmTracker.h"
#include "vehicles/behaviours/VehicleSetDown.h"
#include "vehicles/damage/VehicleDamageReceiver.h"
#include "vehicles/damage/VertexDamagePainter.h"
#include "vehicles/onfoot/OnFootModeController.h"
#include "vehicles/onfoot/PlayerCharacterController.h"

#include <algorithm>
#include <cmath>

namespace tolvane {
namespace {

// Filled by OnSpawned and emptied by Unregister. An entry may refer to a vehicle that is already
// gone, so readers test the reference before they use it.
GameStatic<std::vector<Ref<NetworkVehicle>>> activeVehicles;
GameStatic<Ref<Transform>> localCarTransform; // the car the local player drives, for the smoothing's proximity

} // namespace

const std::vector<Ref<NetworkVehicle>>& NetworkVehicle::All() {
    return *activeVehicles;
}

// A linear scan by the address of the car. It finds copies as well as the player's own car, since
// both roles keep theirs in _car; a vehicle whose proxy is not built yet has none and cannot
// match.
NetworkVehicle* NetworkVehicle::TryGetForCar(const MainVehicleBehaviour& car) {
    for (const Ref<NetworkVehicle>& vehicle : *activeVehicles) {
        if (vehicle && vehicle->_car.Get() == &car) {
            return vehicle.Get();
        }
    }
    return nullptr;
}

NetworkObject* NetworkVehicle::Networked() const {
    return Object().GetComponent<NetworkObject>();
}

// --- The networked words ---

VehicleStaticData NetworkVehicle::StaticData() const {
    // The payload lies in five consecutive words, in the order in which InitializeBeforeSpawn
    // wrote them. Without a NetworkObject the result is a default payload.
    const NetworkObject* const n = Networked();
    if (!n) {
        return {};
    }
    return {n->Word(StaticDataWord), n->Word(StaticDataWord + 1), n->Word(StaticDataWord + 2),
            n->Word(StaticDataWord + 3), n->Word(StaticDataWord + 4)};
}

PlayerId NetworkVehicle::Driver() const {
    const NetworkObject* const n = Networked();
    return n ? static_cast<PlayerId>(n->Word(DriverWord)) : NoPlayer;
}

void NetworkVehicle::SetDriver(PlayerId driver) {
    if (NetworkObject* const n = Networked()) {
        n->SetWord(DriverWord, driver);
    }
}

PlayerId NetworkVehicle::OriginalOwner() const {
    const NetworkObject* const n = Networked();
    return n ? static_cast<PlayerId>(n->Word(OriginalOwnerWord)) : NoPlayer;
}

VehicleMotionState NetworkVehicle::Motion() const {
    const NetworkObject* const n = Networked();
    if (!n) {
        return {};
    }
    return {static_cast<std::int32_t>(n->Word(MotionWord)), static_cast<std::int32_t>(n->Word(MotionWord + 1)),
            static_cast<std::int32_t>(n->Word(MotionWord + 2))};
}

// OnTick stores the signed value widened to 32 bits, so only the low byte is taken back: -30
// travels as 0xFFFFFFE2, whose low byte 0xE2 reads as -30 again. A low byte of 0x80 would be -128
// and is clamped to -100.
std::int8_t NetworkVehicle::Steer() const {
    const NetworkObject* const n = Networked();
    // Whatever a peer wrote, it reads back as a percentage.
    return n ? static_cast<std::int8_t>(
                   std::clamp(static_cast<int>(static_cast<std::int8_t>(n->Word(SteerWord))), -100, 100))
             : 0;
}

std::uint8_t NetworkVehicle::StateFlags() const {
    const NetworkObject* const n = Networked();
    // Only the six lowest bits count as flags; higher bits in the word are dropped, so 0xFF reads
    // as 0x3F.
    return n ? static_cast<std::uint8_t>(n->Word(StateFlagsWord) & 0x3F) : 0;
}

std::uint8_t NetworkVehicle::EngineDamage() const {
    const NetworkObject* const n = Networked();
    return n ? static_cast<std::uint8_t>(n->Word(EngineDamageWord)) : 0;
}

std::uint8_t NetworkVehicle::RepairEpoch() const {
    const NetworkObject* const n = Networked();
    return n ? static_cast<std::uint8_t>(n->Word(RepairEpochWord)) : 0;
}

// Maps 0..1 to a byte, so that damage costs one small word: 0.25 gives 63.75 and is stored as 64.
// TakeOverAsLocal divides by 255 to get the ratio back.
std::uint8_t NetworkVehicle::QuantizeDamage(float ratio) {
    // Clamping does not help against NaN, and converting NaN to an integer is undefined. Positive
    // infinity becomes full damage; NaN fails the comparison and becomes 0, as does negative
    // infinity.
    if (!std::isfinite(ratio)) {
        return ratio > 0.0f ? 255 : 0;
    }
    return static_cast<std::uint8_t>(std::nearbyint(std::clamp(ratio, 0.0f, 1.0f) * 255.0f));
}

bool NetworkVehicle::IsLocallyDriven() const {
    const NetworkObject* const n = Networked();
    // The test against NoPlayer comes first so that an empty seat is not taken for the local
    // player's, even while the local id is NoPlayer too.
    return n && n->Runner() && Driver() != NoPlayer && Driver() == n->LocalPlayer();
}

bool NetworkVehicle::IsDrivenByActivePlayer() const {
    const auto manager = MultiplayerManager::Instance();
    return Driver() != NoPlayer && manager && manager->IsPlayerActive(Driver());
}

// Must run before the object is announced to others, because their proxies choose the car model
// from these words. The owner starts out equal to the driver; later SetDriver and
// ClearRuntimeStateAsOrphan change the driver alone, so the owner word still tells whose car it
// was.
void NetworkVehicle::InitializeBeforeSpawn(const VehicleStaticData& staticData, PlayerId driver) {
    NetworkObject* const n = Networked();
    if (!n) {
        return;
    }
    const std::uint32_t words[] = {staticData.Word0, staticData.Word1, staticData.Word2, staticData.Word3,
                                   staticData.Word4};
    for (int i = 0; i < 5; ++i) {
        n->SetWord(StaticDataWord + i, words[i]);
    }
    n->SetWord(DriverWord, driver);
    n->SetWord(OriginalOwnerWord, driver);
}

// --- Life ---

void NetworkVehicle::OnCreate() {
    if (NetworkObject* const n = Networked()) {
        n->Spawned.Add(this, &NetworkVehicle::OnSpawned);
        n->Despawned.Add(this, &NetworkVehicle::OnDespawned);
        n->Ticked.Add(this, &NetworkVehicle::OnTick);
        n->WordChanged.Add(this, &NetworkVehicle::OnWordChanged);
        n->StateAuthorityChanged.Add(this, &NetworkVehicle::OnStateAuthorityChanged);
        // The object may have spawned before this component was created, in which case the event
        // has already fired and the handler is called by hand.
        if (n->IsSpawned()) {
            OnSpawned();
        }
    }
}

void NetworkVehicle::OnDestroy() {
    if (NetworkObject* const n = Networked()) {
        n->Spawned.Remove(this);
        n->Despawned.Remove(this);
        n->Ticked.Remove(this);
        n->WordChanged.Remove(this);
        n->StateAuthorityChanged.Remove(this);
    }
    Unregister();
}

void NetworkVehicle::Unregister() {
    // Dead references are swept out in the same pass. Calling this twice does no harm, which
    // matters because both OnDespawned and OnDestroy do it.
    std::erase_if(*activeVehicles, [this](const Ref<NetworkVehicle>& each) { return !each || each.Get() == this; });
    _registered = false;
}

void NetworkVehicle::OnSpawned() {
    Object().KeepAcrossScenes();
    if (!_registered) {
        activeVehicles->emplace_back(this);
        _registered = true;
    }
    // Names come from the avatars, which may spawn after the car or leave before it, so the
    // nameplate and debug names are worked out again whenever one comes or goes.
    NetworkPlayerAvatar::AvatarsChanged().Add(this, &NetworkVehicle::RefreshPresentation);
    const NetworkObject* const n = Networked();
    // With state authority no copy is needed: the simulated car is handed in through BindLocalCar.
    // The flag keeps a second spawn call from building a second copy.
    if (n && !n->HasStateAuthority() && !_settingUp) {
        SetUpProxyAsync().Forget();
    }
    RefreshMinimapMarker();
    RefreshDebugNames();
    RefreshPresentation();
}

void NetworkVehicle::OnDespawned() {
    Unregister();
    NetworkPlayerAvatar::AvatarsChanged().Remove(this);
    // Has to come before _car is cleared below, since the subscription is reached through the
    // car's damage receiver.
    SetRepairPublishing(false);
    // Cleared only if it still points at this car. The player may have moved to another vehicle by
    // now, and that one's entry must stay.
    if (_car && *localCarTransform == Ref<Transform>(&_car->GetTransform())) {
        *localCarTransform = nullptr;
    }
    const auto game = GameManager::Instance();
    // Three endings: an abandoned car is destroyed with its object, the player's own car is
    // detached and lives on, and a copy is merely released from GameManager if it was the
    // controlled vehicle. In the first case control is released before the car is destroyed, so
    // GameManager is not left holding it.
    if (_destroyCarOnDespawn && _car) {
        if (game && game->SpawnedVehicle() == _car) {
            game->ClearControlledVehicle(_car);
        }
        _car->Object().Destroy();
        _car = nullptr;
    } else if (_followLocalCar && _car) {
        DetachCar(); // the player's own car outlives its networked object
    } else if (_car && game && game->SpawnedVehicle() == _car) {
        game->ClearControlledVehicle(_car);
    }
}

// --- The bound role ---

void NetworkVehicle::BindLocalCar(MainVehicleBehaviour& car) {
    _car = Ref<MainVehicleBehaviour>(&car);
    _followLocalCar = true;
    // OnFrame still skips this car while _followLocalCar is set. The flag matters later: if
    // authority is lost, the same car can be drawn as a copy at once, without going through
    // SetUpProxyAsync.
    _visualReady = true;
    // Gives the first tick a real position to measure from; otherwise the distance from an old
    // value could be reported as a teleport.
    _lastOwnerPosition = car.GetTransform().Position();
    *localCarTransform = Ref<Transform>(&car.GetTransform());
    _nameplate = Ref<PlayerNameplateBehaviour>(car.Object().GetComponent<PlayerNameplateBehaviour>());
    _visual = std::make_shared<RemoteVehicleVisual>(car); // stays the simulated car that it is
    SetRepairPublishing(true);
    RefreshPresentation();
}

void NetworkVehicle::OnTick(std::uint32_t /*tick*/) {
    NetworkObject* const n = Networked();
    if (!n || !n->HasStateAuthority() || !_followLocalCar || !_car) {
        return;
    }
    // The rigid body is preferred because it also supplies the velocities that receivers
    // extrapolate from. Without one the transform's pose is sent with zero motion.
    const RigidBody* const body = _car->rigidbody.Get();
    Pose pose = body ? Pose{body->Position(), body->Rotation()} : _car->GetTransform().GetPose();
    Vec3 linear = body ? body->Velocity() : math::Zero;
    Vec3 angular = body ? body->AngularVelocity() : math::Zero;
    // A car thrown out of the world by its physics publishes nothing that isn't a number.
    if (!math::IsFinite(pose.position) || !math::IsFinite(pose.rotation)) {
        // Returning here leaves both the forced-teleport flag and the last position untouched, so
        // a forced teleport is still reported by the next valid tick.
        return;
    }
    // A jump is flagged when it was asked for or when the car moved further than the limit since
    // the last published pose. Squared lengths are compared, which spares a square root.
    // std::exchange clears the request so that it applies to one tick only.
    const bool teleport =
        std::exchange(_forceTeleportNextTick, false) ||
        math::LengthSquared(pose.position - _lastOwnerPosition) > TeleportDetectDistance * TeleportDetectDistance;
    n->WritePose(pose, teleport);
    _lastOwnerPosition = pose.position;

    const VehicleMotionState motion = VehicleMotionState::Encode(linear, angular);
    n->SetWord(MotionWord, static_cast<std::uint32_t>(motion.Packed0));
    n->SetWord(MotionWord + 1, static_cast<std::uint32_t>(motion.Packed1));
    n->SetWord(MotionWord + 2, static_cast<std::uint32_t>(motion.Packed2));
    std::int8_t steer = 0;
    std::uint8_t flags = 0;
    RemoteVehicleVisual::SampleOwnerState(*_car, steer, flags);
    n->SetWord(SteerWord, static_cast<std::uint32_t>(static_cast<std::int32_t>(steer)));
    n->SetWord(StateFlagsWord, flags);
    if (_car->damageReceiver) {
        n->SetWord(EngineDamageWord, QuantizeDamage(_car->damageReceiver->DamageRatio()));
    }
}

void NetworkVehicle::SetRepairPublishing(bool on) {
    if (!_car || !_car->damageReceiver) {
        return;
    }
    // Removed first in either case, so turning it on repeatedly leaves one subscription. With two,
    // a single repair would raise the epoch twice.
    _car->damageReceiver->OnRepaired.Remove(this);
    if (on) {
        _car->damageReceiver->OnRepaired.Add(this, &NetworkVehicle::OnLocalCarRepaired);
    }
}

void NetworkVehicle::OnLocalCarRepaired() {
    if (NetworkObject* const n = Networked(); n && n->HasStateAuthority()) {
        // A counter and not a flag, because receivers react to the change itself. The cast to a
        // byte wraps 255 to 0, which is still a change.
        n->SetWord(RepairEpochWord, static_cast<std::uint8_t>(RepairEpoch() + 1));
    }
}

void NetworkVehicle::OnWordChanged(int word) {
    if (word == DriverWord) {
        // A new driver affects the seated figure, the nameplate and the minimap marker together,
        // so all are derived again.
        RefreshPresentation();
    } else if (word == RepairEpochWord && !_followLocalCar && _car && _car->damageReceiver) {
        _car->damageReceiver->ResetAllDamage(); // a proxy's receiver keeps no save to touch
    }
}

void NetworkVehicle::OnStateAuthorityChanged() {
    const NetworkObject* const n = Networked();
    if (!n) {
        return;
    }
    if (!n->HasStateAuthority() && _followLocalCar && _car) {
        // Someone else took the car that this player drove: it becomes a copy where it stands.
        _followLocalCar = false;
        SetRepairPublishing(false);
        // Velocity and pose are read before the car is reparented and made a proxy, since they
        // seed the dead reckoning below.
        const Vec3 velocity = _car->rigidbody ? _car->rigidbody->Velocity() : math::Zero;
        const Pose pose = _car->GetTransform().GetPose();
        if (*localCarTransform == Ref<Transform>(&_car->GetTransform())) {
            *localCarTransform = nullptr;
        }
        GetTransform().SetPose(pose);
        // The networked object was just moved to the car's pose, so attaching the car and
        // resetting its local pose leaves it standing exactly where it was.
        _car->Object().SetParent(&Object(), SceneObject::Keep::LocalPose);
        _car->GetTransform().SetLocalPose({});
        StripProxyOnlyComponents(*_car);
        _visualRoot = Ref<Transform>(&_car->GetTransform());
        _visual = std::make_shared<RemoteVehicleVisual>(*_car);
        _visual->MakeProxy();
        // Seeding with the current teleport key, pose and velocity lets the copy carry on from its
        // present motion instead of starting from an unset state.
        _deadReckoning.SnapTo(n->TeleportKey(), pose.position, pose.rotation, velocity);
        RefreshPresentation();
    } else if (n->HasStateAuthority()) {
        // Smoothing state from the time as a copy is out of date once this client holds authority
        // and must not be blended into a later handover.
        _deadReckoning.Invalidate();
    }
}

// Turns the copy into the simulated car of this player. The order matters: take the latest network
// pose, stop following, detach from the networked object, switch to local simulation, set the car
// down upright, and only then start publishing repairs. A car that is already local just renews
// its proximity entry.
void NetworkVehicle::TakeOverAsLocal() {
    if (!_car) {
        return;
    }
    *localCarTransform = Ref<Transform>(&_car->GetTransform());
    if (_followLocalCar) {
        return;
    }
    if (_visualRoot) {
        if (const NetworkObject* const n = Networked();
            n && glm::dot(n->NetworkPose().rotation, n->NetworkPose().rotation) > 0.5f) {
            _visualRoot->SetPose(n->NetworkPose());
        }
    }
    _deadReckoning.Invalidate();
    _followLocalCar = true;
    DetachCar();
    if (!_visual) {
        _visual = std::make_shared<RemoteVehicleVisual>(*_car);
    }
    _visual->MakeLocalSim();
    // A proxy went wherever its owner's pose took it, through whatever this client's world has there, and may have
    // been left on its side: the car is driven off from clear ground where it stands.
    VehicleSetDown::PlaceUpright(*_car, _car->GetTransform().GetPose());
    // Measured after the car was set down, so the correction itself does not count towards the
    // distance of the next tick.
    _lastOwnerPosition = _car->GetTransform().Position();
    if (_car->damageReceiver) {
        // The receiver stays in its network mode: a borrower's crashes and repairs never reach anyone's save.
        _car->damageReceiver->SetEngineDamageFromNetwork(static_cast<float>(EngineDamage()) / 255.0f);
    }
    SetRepairPublishing(true);
    RefreshPresentation();
}

// Leaves the car parked without a driver: motion, steering and flags go to zero so that copies do
// not keep rolling on the last speed. Model data, original owner, engine damage and repair epoch
// stay as they are.
void NetworkVehicle::ClearRuntimeStateAsOrphan() {
    NetworkObject* const n = Networked();
    if (!n || !n->HasStateAuthority()) {
        return;
    }
    n->SetWord(DriverWord, NoPlayer);
    for (int word : {MotionWord, MotionWord + 1, MotionWord + 2, SteerWord, StateFlagsWord}) {
        n->SetWord(word, 0);
    }
}

void NetworkVehicle::DespawnAsAbandoned() {
    NetworkObject* const n = Networked();
    if (n && n->HasStateAuthority()) {
        // Set before Despawn, because OnDespawned reads it to decide that the car goes too.
        _destroyCarOnDespawn = true;
        n->Despawn();
    }
}

void NetworkVehicle::DetachCar() {
    if (_car && _car->Object().Parent()) {
        // Keeping the world pose prevents a jump when the parent's transform no longer applies.
        _car->Object().SetParent(nullptr, SceneObject::Keep::WorldPose);
    }
}

// --- The proxy ---

Task<> NetworkVehicle::SetUpProxyAsync() {
    _settingUp = true;
    const Ref<NetworkVehicle> self(this);
    while (self && !CustomSceneManager::IsGameSceneActiveNow()) {
        co_await NextFrame();
    }
    if (!self) {
        co_return;
    }
    const VehicleID id = StaticData().GetVehicleID();
    const auto registry = VehicleContainer::Instance();
    // The id comes from the network and may not exist in this client's registry. No copy is built
    // then: _car stays null and _visualReady false, which makes OnFrame and the car part of
    // RefreshPresentation return early.
    if (!registry || !registry->Contains(id)) {
        Log::Error("[NetworkVehicle] Unknown vehicle id {} in static payload; proxy not built.", static_cast<int>(id));
        co_return;
    }
    const Ref<MainVehicleBehaviour> loaded = co_await registry->LoadTemplateAsync(id);
    if (!self || !loaded) {
        co_return;
    }
    SceneObject& holder = Object().AddChild("Visual_RemoteCar");
    // Inactive before the car is instantiated beneath it, so that the car's behaviours do not
    // start until stripping and MakeProxy are done.
    holder.SetActive(false);
    _proxyHolder = Ref<SceneObject>(&holder);
    _visualRoot = Ref<Transform>(&holder.GetTransform());
    MainVehicleBehaviour& car = Instantiate(*loaded, {.parent = &holder});
    car.GetTransform().SetLocalPose({});
    _car = Ref<MainVehicleBehaviour>(&car);
    StripProxyOnlyComponents(car);
    _visual = std::make_shared<RemoteVehicleVisual>(car);
    _visual->MakeProxy(); // while the holder is inactive, so that none of the player's own behaviours ever runs

    // Shown once there is motion to draw from, or after two seconds with whatever pose there is.
    const float deadline = Time::UnscaledNow() + FirstPoseWaitSeconds;
    while (self && Networked() && !Networked()->HasReceivedPose() && Time::UnscaledNow() < deadline) {
        co_await NextFrame();
    }
    if (!self || !_proxyHolder) {
        co_return;
    }
    _proxyHolder->SetActive(true);
    _visual->RepairWheelPivotsAfterActivation();
    NetworkDataCodec::ApplyToVehicle(StaticData(), car.Object().GetComponent<VehicleCustomizationBehaviour>());
    _nameplate = Ref<PlayerNameplateBehaviour>(car.Object().GetComponent<PlayerNameplateBehaviour>());
    _deadReckoning.Invalidate();
    // Set last, because it is what lets OnFrame move the copy and RefreshMinimapMarker show its
    // marker.
    _visualReady = true;
    RefreshPresentation();
}

void NetworkVehicle::StripProxyOnlyComponents(MainVehicleBehaviour& car) {
    if (car.damageReceiver) {
        // First, while its painters still hold the dents that the player's own file keeps.
        car.damageReceiver->ConfigureForNetworkProxy();
    }
    // Inactive children are included because during proxy setup the whole car still hangs under an
    // inactive holder.
    for (VertexDamagePainter* painter : car.Object().GetComponentsInChildren<VertexDamagePainter>(Include::Inactive)) {
        painter->DestroyNow();
    }
    if (car.kmTracker) {
        car.kmTracker->DestroyNow();
    }
}

void NetworkVehicle::OnFrame() {
    if (_followLocalCar || !_visualReady || !_visual) {
        return;
    }
    // Moves the copy first, since the speed handed to the visual depends on whether dead reckoning
    // ran this frame.
    const bool deadReckoned = StepDeadReckoning();
    _visual->ApplyFrame(ComputeSignedSpeedKmh(deadReckoned), Steer(), StateFlags(), Time::Delta());
    if (_presentationDirty) {
        RefreshPresentation();
    }
    UpdateDriverLod();
}

// Signed along the forward axis, so reversing gives a negative value: 10 m/s backwards is -36
// km/h. Without dead reckoning the speed comes from the last motion words received.
float NetworkVehicle::ComputeSignedSpeedKmh(bool deadReckoned) const {
    if (deadReckoned) {
        return _deadReckoning.SignedSpeedMs * 3.6f;
    }
    Vec3 linear;
    Vec3 angular;
    Motion().Decode(linear, angular);
    return glm::dot(linear, GetTransform().Forward()) * 3.6f;
}

// Places the copy for this frame and returns whether dead reckoning did it. False means that the
// raw pose was followed or nothing was drawn anew, and the caller then takes the speed from the
// motion words.
bool NetworkVehicle::StepDeadReckoning() {
    const NetworkObject* const n = Networked();
    if (!n || !n->IsSpawned() || !_visualRoot) {
        return false;
    }
    const VehicleDeadReckoning::TuningData& tuning = VehicleDeadReckoning::Tuning();
    const Pose pose = n->NetworkPose();
    if (tuning.Enabled != _reckoning) {
        // Switched between drawing the latest state with dead reckoning and following the pose as it arrives.
        _reckoning = tuning.Enabled;
        _deadReckoning.Invalidate();
        if (!_reckoning) {
            // With dead reckoning the visual root moves on its own, away from its parent.
            // Returning to plain following needs that offset removed, or the copy would sit beside
            // the networked pose.
            _visualRoot->SetLocalPose({});
        }
    }
    if (glm::dot(pose.rotation, pose.rotation) < 0.5f) {
        return false; // nothing received yet
    }
    if (!tuning.Enabled) {
        GetTransform().SetPose(pose); // the copy, a child, follows
        return false;
    }
    VehicleDeadReckoning::Input input;
    input.RawPosition = pose.position;
    input.RawRotation = pose.rotation;
    Motion().Decode(input.Velocity, input.AngularVelocity);
    const MultiplayerRunner* const runner = n->Runner();
    // Age of the state in ticks, with the fraction of the running tick. At client tick 105, alpha
    // 0.5 and a last tick of 102 it is 3.5. The subtraction is done in signed 64-bit, so a state
    // stamped ahead of the local tick gives a small negative number, which the clamp below turns
    // into 0.
    const float ticks =
        runner && runner->IsInRoom()
            ? runner->Client().TickAlpha() + static_cast<float>(static_cast<std::int64_t>(runner->Client().Tick()) -
                                                                static_cast<std::int64_t>(n->LastTick()))
            : 0.0f;
    input.AgeSeconds = std::max(0.0f, ticks * RoomClient::TickInterval + tuning.ExtrapolationBias);
    input.TeleportKey = n->TeleportKey();
    input.StateFlags = StateFlags();
    // With nobody holding authority no new state will come, so the copy is told to hold still
    // instead of extrapolating.
    input.Freeze = n->StateAuthority() == NoPlayer;
    const auto onFoot = OnFootModeController::Instance();
    // While walking, the character is where the player is and the parked car may be far off, so
    // the character takes precedence. With neither, the input carries no proximity target.
    if (onFoot && onFoot->IsOnFoot() && onFoot->Character()) {
        input.HasProximityTarget = true;
        input.ProximityTargetPosition = onFoot->Character()->GetTransform().Position();
    } else if (*localCarTransform) {
        input.HasProximityTarget = true;
        input.ProximityTargetPosition = (*localCarTransform)->Position();
    }
    _deadReckoning.Step(input, Time::UnscaledDelta());
    _visualRoot->SetPose({_deadReckoning.RenderPosition, _deadReckoning.RenderRotation});
    if (minimapMarker && minimapMarker->Object().IsActive()) {
        minimapMarker->GetTransform().SetPosition(_deadReckoning.RenderPosition);
    }
    return true;
}

void NetworkVehicle::RefreshPresentation() {
    _presentationDirty = false;
    RefreshDebugNames();
    if (!_car) {
        return;
    }
    const bool driven = IsDriven();
    const bool local = IsLocallyDriven();
    const NetworkObject* const n = Networked();
    // The player's own seated driver belongs to the on-foot mode.
    if (!(_followLocalCar && n && n->HasStateAuthority())) {
        if (VehicleDriverBehaviour* const seat = _car->vehicleDriverBehaviour.Get()) {
            if (const Ref<DriverCharacterRig> figure = seat->Driver()) {
                if (figure->Object().IsActive() != driven) {
                    figure->Object().SetActive(driven);
                }
            } else if (driven) {
                _presentationDirty = true; // the car seats its figure when it starts: try again next frame
            }
        }
    }
    if (_nameplate) {
        // The local player gets no nameplate over a car they drive themselves.
        if (driven && !local) {
            _nameplate->Show(NetworkPlayerAvatar::GetDisplayName(Driver()));
        } else {
            _nameplate->Hide();
        }
    }
    RefreshMinimapMarker();
}

void NetworkVehicle::RefreshMinimapMarker() {
    if (!minimapMarker) {
        return;
    }
    // Only a finished copy driven by someone else gets a marker; empty cars and the player's own
    // do not.
    const bool shown = _visualReady && !_followLocalCar && IsDriven() && !IsLocallyDriven();
    if (minimapMarker->Object().IsActive() != shown) {
        minimapMarker->Object().SetActive(shown);
    }
}

void NetworkVehicle::RefreshDebugNames() {
    const NetworkObject* const n = Networked();
    if (!n || !n->Runner()) {
        return;
    }
    // Tagged by original owner and not by driver, so a borrowed car keeps its owner's name.
    const std::string tag = OriginalOwner() == n->LocalPlayer() ? "LOCAL" : "OTHER";
    const std::string owner = NetworkPlayerAvatar::GetDisplayName(OriginalOwner());
    if (tag + owner != _appliedNameKey) {
        _appliedNameKey = tag + owner;
        Object().SetName("NetworkVehicle_" + tag + "_" + owner);
        if (_car) {
            // The base name is taken once, before a tag is appended, or every change of name would
            // add another suffix. "Coupe (Clone)" is cut to "Coupe " and trimmed to "Coupe",
            // giving "Coupe_OTHER_Player".
            if (_carBaseName.empty()) {
                std::string base = _car->Object().Name();
                if (const std::size_t clone = base.find("(Clone)"); clone != std::string::npos && clone > 0) {
                    base.resize(clone);
                }
                while (!base.empty() && (base.back() == '_' || base.back() == ' ')) {
                    base.pop_back();
                }
                _carBaseName = base;
            }
            _car->Object().SetName(_carBaseName + "_" + tag + "_" + owner);
        }
        _composedDriverName = "Character_Driver_" + tag + "_" + owner;
    }
    // Checked apart from the key above, because the figure may be seated after the names were last
    // composed.
    if (_car && _car->vehicleDriverBehaviour && !_composedDriverName.empty()) {
        if (const Ref<DriverCharacterRig> figure = _car->vehicleDriverBehaviour->Driver();
            figure && figure->Object().Name() != _composedDriverName) {
            figure->Object().SetName(_composedDriverName);
        }
    }
}

void NetworkVehicle::UpdateDriverLod() {
    const float now = Time::UnscaledNow();
    if (now < _nextDriverLodTime) {
        return;
    }
    _nextDriverLodTime = now + DriverLodInterval;
    const Camera* const camera = Camera::Main();
    const VehicleDriverBehaviour* const seat = _car ? _car->vehicleDriverBehaviour.Get() : nullptr;
    const Ref<DriverCharacterRig> figure = seat ? seat->Driver() : nullptr;
    if (!IsDriven() || !figure || !camera) {
        return;
    }
    const auto config = MultiplayerConfig::Instance();
    const float hide = config ? config->driverHideDistance : 120.0f;
    const float noIk = config ? config->driverIkDisableDistance : 40.0f;
    // The copy is drawn where its visual root is; the networked object itself stays where the car was first seen.
    const Vec3 drawnAt = _visualRoot ? _visualRoot->Position() : GetTransform().Position();
    // With the fallback limits a figure 50 m away has a squared distance of 2500: below 14400, so
    // it is shown, but above 1600, so its IK is off.
    const float d2 = math::LengthSquared(drawnAt - camera->GetTransform().Position());
    const bool shown = d2 < hide * hide;
    if (figure->Object().IsActive() != shown) {
        figure->Object().SetActive(shown);
    }
    if (shown && figure->Ik()) {
        if (const bool ik = d2 < noIk * noIk; figure->Ik()->IsEnabled() != ik) {
            figure->Ik()->SetEnabled(ik);
        }
    }
}

} // namespace tolvane
