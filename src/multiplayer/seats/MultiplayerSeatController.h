#pragma once

#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "services/rooms/RoomWire.h"

#include <functional>
#include <string_view>

namespace tolvane {

class NetworkPlayerAvatar;
class NetworkVehicle;
class OnFootModeController;

/// Hands the cars of an online session from player to player. While a session runs, the on-foot mode gives it every
/// enter and exit first: it asks the room's seat referee, takes the granted car's networked object over, and then lets
/// the on-foot mode run its ordinary entry or exit. It sits on the multiplayer manager's object.
class MultiplayerSeatController final : public Component {
public:
    static constexpr float EnterDistance = 3.5f;       // m
    static constexpr float SeatResponseTimeout = 3.0f; // s
    static constexpr float ExitResponseTimeout = 2.0f; // s
    static constexpr float AuthorityTimeout = 2.0f;    // s

    /// Null outside online play.
    static MultiplayerSeatController* Instance();

    /// A car that nobody in the room drives stands within reach of the walking character.
    bool CanEnterAnyVehicleNow() const;

    void OnSessionStarted(NetworkVehicle* localVehicle, NetworkPlayerAvatar* localAvatar);
    void OnSessionEnded();

    /// In an online session these take a transition of the on-foot mode over, arbitrate it and call it again, and
    /// answer true; otherwise false, and the caller goes on alone.
    static bool InterceptEnter(OnFootModeController& controller);
    static bool InterceptExit(OnFootModeController& controller);

    bool IsBusy() const { return _busy; }
    NetworkVehicle* CurrentVehicle() const;

    /// One request to the referee and its answer: true only for a grant of that car within the time.
    static Task<bool> AwaitArbiterAsync(Event<ObjectId, bool>& answers, const std::function<void()>& sendRequest,
                                        ObjectId vehicle, float timeoutSeconds);

private:
    void OnCreate() override;
    void OnDestroy() override;

    /// The start or end of a session: every operation of the one before is forgotten.
    void Reset(bool sessionActive, NetworkVehicle* vehicle, NetworkPlayerAvatar* avatar);
    /// `_busy` for one operation: cleared when it ends in any way, unless another session has begun meanwhile.
    struct BusyHold {
        Ref<MultiplayerSeatController> self;
        int session = 0;
        ~BusyHold();
    };
    BusyHold HoldBusy();
    NetworkVehicle* FindNearestEnterableVehicle() const;
    Task<> TryEnterNearestAsync();
    Task<bool> TryEnterVehicleAsync(Ref<NetworkVehicle> vehicle);
    Task<> RequestExitAsync(Ref<OnFootModeController> controller);
    void OnLocalModeChanged(bool onFoot);
    static void Deny(std::string_view toast, std::string_view reason);

    Ref<NetworkVehicle> _currentVehicle;
    Ref<NetworkPlayerAvatar> _avatar;
    Ref<OnFootModeController> _subscribed;
    bool _busy = false;
    bool _bypassExitIntercept = false;
    bool _bypassEnterIntercept = false;
    bool _sessionActive = false;
    int _session = 0; // counts the sessions, so that an operation outliving its own stops touching the next
};

} // namespace tolvane
