#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/math/Pose.h"
#include "engine/scene/Component.h"
#include "services/rooms/RoomWire.h"

#include <array>
#include <cstdint>
#include <string>

namespace tolvane {

class Animator;
class NetworkObject;
class RemoteCharacterVisual;
class Transform;

/// The player of an online room, on the root of the networked avatar template beside its NetworkObject: their name,
/// whether they walk, and the car they sit in. The owner's follows the walking character; everyone else's shows a
/// walking figure with the name over it (its PlayerNameplateBehaviour) while the player is on foot.
class NetworkPlayerAvatar final : public Component {
public:
    static constexpr int NameWord = 0; // three words
    static constexpr int IsOnFootWord = 3;
    static constexpr int AirborneWord = 4;
    static constexpr int VehicleIdWord = 5;
    static constexpr int WordCount = 6;
    static constexpr float TeleportDetectDistance = 20.0f; // m in one tick
    /// Other players' figures are drawn that many ticks behind the newest pose, so that there is always a next one.
    static constexpr float InterpolationMarginTicks = 1.5f;

    /// The spawned avatar of that player, or null.
    static NetworkPlayerAvatar* TryGet(PlayerId player);
    /// The player's name as their avatar carries it; "Player" when they have none here.
    static std::string GetDisplayName(PlayerId player);
    /// An avatar spawned or went.
    static Event<>& AvatarsChanged();

    NetworkObject* Networked() const;
    std::string DisplayName() const;
    bool IsOnFoot() const;
    bool Airborne() const;
    ObjectId VehicleId() const;
    /// The player it was registered for: its spawner.
    PlayerId Player() const { return _registeredAs; }

    /// The spawn's before-spawn step: the packed name and the network id of the player's car.
    void InitializeBeforeSpawn(const std::array<std::uint32_t, 3>& name, ObjectId vehicle);
    /// With state authority: the car the player sits in; 0 for none.
    void SetCurrentVehicle(ObjectId vehicle);

private:
    void OnCreate() override;
    void OnDestroy() override;
    void OnFrame() override;

    void OnSpawned();
    void OnDespawned();
    void OnTick(std::uint32_t tick);
    void OnWordChanged(int word);
    void OnLocalModeChanged(bool onFoot);
    void RefreshSeatState();
    void FollowNetworkPose(const NetworkObject& n);
    void RefreshDebugNames();
    void Unregister();

    /// The poses received, oldest first, by the room tick that their holder stamped them with.
    struct PoseSample {
        std::uint32_t tick = 0;
        Pose pose;
    };
    static constexpr std::size_t PoseSampleCount = 8;

    Ref<Transform> _localCharacter;
    Ref<Animator> _localAnimator;
    Ref<RemoteCharacterVisual> _remoteVisual;
    std::array<PoseSample, PoseSampleCount> _poseSamples{};
    std::size_t _poseSampleCount = 0;
    std::uint32_t _appliedTeleportKey = 0;
    float _arrivalAgeTicks = 0.0f; // how old a pose is when it arrives, smoothed
    std::string _appliedNameKey;
    Vec3 _lastOwnerPosition{0.0f};
    PlayerId _registeredAs = NoPlayer;
    bool _registered = false;
    bool _subscribed = false;
    bool _visualDeferred = false;
};

} // namespace tolvane
