/*
 * Runs entry to and exit from cars in an online session as coroutines between the on-foot mode and
 * the room's arbiter. The two intercepts start an operation and tell the on-foot mode to stand
 * down; once the arbiter has been asked, the operation sets a bypass flag and calls the same
 * transition again, which the intercept then lets through. One operation runs at a time under the
 * busy flag, and a session number taken at its start tells it after a wait whether it still
 * belongs to the running session. The mode-change handler finishes an exit by giving up the car.
 */
#include "multiplayer/seats/MultiplayerSeatController.h"

#include "engine/async/Wait.h"
#include "engine/core/ScopeExit.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "multiplayer/seats/SessionArbiter.h"
#include "multiplayer/session/MultiplayerAnalytics.h"
#include "multiplayer/session/MultiplayerManager.h"
#include "multiplayer/session/NetworkObject.h"
#include "multiplayer/sync/NetworkPlayerAvatar.h"
#include "multiplayer/sync/NetworkVehicle.h"
#include "shell/scenes/GameManager.h"
#include "ui/runtime/RuntimeUI.h"
#include "vehicles/behaviours/MainVehicleBehaviour.h"
#include "vehicles/onfoot/OnFootModeController.h"
#include "vehicles/onfoot/PlayerCharacterController.h"

namespace tolvane {

MultiplayerSeatController* MultiplayerSeatController::Instance() {
    const auto manager = MultiplayerManager::Instance();
    return manager && manager->IsInSession() ? manager->SeatController.Get() : nullptr;
}

void MultiplayerSeatController::OnCreate() {}

void MultiplayerSeatController::OnDestroy() {
    // Also takes the mode listener off the on-foot controller, which would otherwise keep a
    // callback into a destroyed component.
    OnSessionEnded();
}

void MultiplayerSeatController::OnSessionStarted(NetworkVehicle* localVehicle, NetworkPlayerAvatar* localAvatar) {
    Reset(true, localVehicle, localAvatar);
}

void MultiplayerSeatController::OnSessionEnded() {
    Reset(false, nullptr, nullptr);
}

void MultiplayerSeatController::Reset(bool sessionActive, NetworkVehicle* vehicle, NetworkPlayerAvatar* avatar) {
    _sessionActive = sessionActive;
    _currentVehicle = Ref<NetworkVehicle>(vehicle);
    _avatar = Ref<NetworkPlayerAvatar>(avatar);
    _busy = false;
    // An exit or entry that was running when a session ended must not leave the next one let through.
    _bypassEnterIntercept = false;
    _bypassExitIntercept = false;
    // Both the start and the end of a session count. An operation begun at 4 that wakes to find 5
    // stops there, even if the player is already in a new session.
    ++_session;
    // Removes the listener from the controller it was added to, not from the current instance,
    // which may be another one by now. It also keeps a second start without an end from
    // subscribing twice.
    if (_subscribed) {
        _subscribed->ModeChanged.Remove(this);
    }
    _subscribed = sessionActive ? OnFootModeController::Instance() : nullptr;
    if (_subscribed) {
        _subscribed->ModeChanged.Add(this, &MultiplayerSeatController::OnLocalModeChanged);
    }
}

bool MultiplayerSeatController::InterceptEnter(OnFootModeController& /*controller*/) {
    MultiplayerSeatController* const seats = Instance();
    if (!seats || !seats->_sessionActive) {
        return false;
    }
    // Reading the flag clears it, so one bypass lets exactly one call through and the next is
    // arbitrated again.
    if (std::exchange(seats->_bypassEnterIntercept, false)) {
        return false;
    }
    seats->TryEnterNearestAsync().Forget();
    // True even if no car is in reach or an operation is already running: the request then does
    // nothing, and the on-foot mode must not enter on its own.
    return true;
}

bool MultiplayerSeatController::InterceptExit(OnFootModeController& controller) {
    MultiplayerSeatController* const seats = Instance();
    if (!seats || !seats->_sessionActive) {
        return false;
    }
    if (std::exchange(seats->_bypassExitIntercept, false)) {
        return false;
    }
    seats->RequestExitAsync(Ref<OnFootModeController>(&controller)).Forget();
    return true;
}

NetworkVehicle* MultiplayerSeatController::CurrentVehicle() const {
    return _currentVehicle.Get();
}

bool MultiplayerSeatController::CanEnterAnyVehicleNow() const {
    return !_busy && FindNearestEnterableVehicle();
}

NetworkVehicle* MultiplayerSeatController::FindNearestEnterableVehicle() const {
    // A player who sits in a car, or is still blending into one, has nothing to enter.
    if (!_sessionActive || _currentVehicle) {
        return nullptr;
    }
    const auto onFoot = OnFootModeController::Instance();
    const Ref<PlayerCharacterController> character = onFoot ? onFoot->Character() : nullptr;
    if (!character || !onFoot->IsOnFoot()) {
        return nullptr;
    }
    const Vec3 from = character->GetTransform().Position();
    NetworkVehicle* nearest = nullptr;
    // Distances are compared squared, so the limit is 3.5 * 3.5 = 12.25. A car 3 m along one axis
    // and 2 m along another gives 13 and is out of reach; so is one at exactly 3.5 m, because the
    // comparison is strict.
    float best = EnterDistance * EnterDistance;
    for (const Ref<NetworkVehicle>& vehicle : NetworkVehicle::All()) {
        if (!vehicle || vehicle->IsDrivenByActivePlayer() || !vehicle->IsVisualReady() || !vehicle->Car()) {
            continue;
        }
        const float distance = math::LengthSquared(vehicle->Car()->GetTransform().Position() - from);
        if (distance < best) {
            best = distance;
            nearest = vehicle.Get();
        }
    }
    return nearest;
}

MultiplayerSeatController::BusyHold MultiplayerSeatController::HoldBusy() {
    _busy = true;
    return {.self = Ref<MultiplayerSeatController>(this), .session = _session};
}

MultiplayerSeatController::BusyHold::~BusyHold() {
    // After a change of session the flag may already belong to a new operation, so an old hold
    // leaves it alone.
    if (self && self->_session == session) {
        self->_busy = false;
    }
}

Task<> MultiplayerSeatController::TryEnterNearestAsync() {
    if (NetworkVehicle* const vehicle = FindNearestEnterableVehicle()) {
        co_await TryEnterVehicleAsync(Ref<NetworkVehicle>(vehicle));
    }
}

void MultiplayerSeatController::Deny(std::string_view toast, std::string_view reason) {
    RuntimeUI::ShowToast(toast);
    MultiplayerAnalytics::ReportSeatDenied(reason);
}

Task<bool> MultiplayerSeatController::TryEnterVehicleAsync(Ref<NetworkVehicle> vehicle) {
    if (_busy || !_sessionActive || _currentVehicle || !vehicle || !vehicle->Networked()) {
        co_return false;
    }
    const auto manager = MultiplayerManager::Instance();
    const Ref<SessionArbiter> arbiter = manager ? manager->Arbiter : nullptr;
    if (!arbiter) {
        Deny("Connection busy, try again.", "arbiter_unavailable");
        co_return false;
    }
    // Taken only after the early refusals. From here the hold lives in the coroutine's frame, so
    // every co_return below clears the flag without further code.
    const BusyHold busy = HoldBusy();
    const int session = busy.session;
    const Ref<MultiplayerSeatController>& self = busy.self;
    // Kept as a value because the car may be gone by the time the answer arrives.
    const ObjectId id = vehicle->Networked()->Id();
    // False stands for a refusal as well as for no answer within 3 s; both end in the same toast
    // and the reason "denied".
    const bool granted = co_await AwaitArbiterAsync(
        SessionArbiter::SeatResultReceived(),
        [arbiter, id] {
            if (arbiter) {
                arbiter->RequestSeat(id);
            }
        },
        id, SeatResponseTimeout);
    // Tested before any member is used again: during the wait the component may have been
    // destroyed or the session replaced. It ends without a toast, since the player has left that
    // session.
    if (!self || self->_session != session) {
        co_return false;
    }
    if (!granted) {
        Deny("Could not enter the vehicle.", "denied");
        co_return false;
    }
    // Evaluated afresh at each use, because the car can despawn during either wait.
    const auto carGone = [&vehicle] { return !vehicle || !vehicle->Networked() || !vehicle->Car(); };
    // Never ask for a car that a player in the room drives: the room would hand it over without asking its driver.
    if (!carGone() && vehicle->IsDrivenByActivePlayer()) {
        Deny("Someone else took the seat.", "seat_taken");
        co_return false;
    }
    if (!carGone() && !vehicle->Networked()->HasStateAuthority()) {
        vehicle->Networked()->RequestStateAuthority();
        // The wait ends on authority, on the loss of the car or after 2 s of unscaled time, so a
        // paused game can't stretch it. The checks below find out which of them it was.
        const float deadline = Time::UnscaledNow() + AuthorityTimeout;
        co_await WaitWhile(
            [&] { return !carGone() && !vehicle->Networked()->HasStateAuthority() && Time::UnscaledNow() < deadline; },
            Lifetime());
    }
    if (!self || self->_session != session) {
        co_return false;
    }
    if (carGone()) {
        Deny("The vehicle is no longer available.", "vehicle_gone");
        co_return false;
    }
    if (!vehicle->Networked()->HasStateAuthority() || vehicle->Driver() != NoPlayer) {
        Deny("Someone else took the seat.", "seat_taken");
        co_return false;
    }

    // The driver is written only once this peer holds state authority over the car.
    vehicle->SetDriver(vehicle->Networked()->LocalPlayer());
    vehicle->TakeOverAsLocal();
    if (const auto game = GameManager::Instance(); game && game->SpawnedVehicle() != vehicle->Car()) {
        game->SwapControlledVehicle(vehicle->Car());
    }
    // Set before the on-foot mode enters, so that the search for a car already finds nothing while
    // the entry is blending.
    _currentVehicle = vehicle;
    if (_avatar) {
        _avatar->SetCurrentVehicle(id);
    }
    if (const auto onFoot = OnFootModeController::Instance()) {
        _bypassEnterIntercept = true;
        onFoot->EnterVehicle();
        // Clears a flag that the call didn't use up; left set, it would let the next entry skip
        // the arbiter.
        _bypassEnterIntercept = false;
    }
    co_return true;
}

Task<> MultiplayerSeatController::RequestExitAsync(Ref<OnFootModeController> controller) {
    if (_busy || !controller || !controller->CanExitNow()) {
        co_return;
    }
    const BusyHold busy = HoldBusy();
    const int session = busy.session;
    const Ref<MultiplayerSeatController>& self = busy.self;
    const auto manager = MultiplayerManager::Instance();
    const Ref<SessionArbiter> arbiter = manager ? manager->Arbiter : nullptr;
    // With no arbiter or no networked car there is nobody to ask, and the exit goes ahead at once.
    if (arbiter && _currentVehicle && _currentVehicle->Networked()) {
        const ObjectId id = _currentVehicle->Networked()->Id();
        // The answer is not looked at: the request frees the reservation, and a silent arbiter can
        // delay the player by 2 s but not hold them in the car.
        co_await AwaitArbiterAsync(
            SessionArbiter::ExitResultReceived(),
            [arbiter, id] {
                if (arbiter) {
                    arbiter->RequestExit(id);
                }
            },
            id, ExitResponseTimeout);
    }
    // A session that ended meanwhile has already let the player out of everything.
    if (!self || self->_session != session || !controller) {
        co_return;
    }
    _bypassExitIntercept = true;
    controller->ExitVehicle();
    _bypassExitIntercept = false; // also when the on-foot mode kept the player in the car
}

void MultiplayerSeatController::OnLocalModeChanged(bool onFoot) {
    if (!onFoot || !_sessionActive) {
        return;
    }
    NetworkVehicle* const vehicle = _currentVehicle.Get();
    NetworkObject* const networked = vehicle ? vehicle->Networked() : nullptr;
    // Without authority over the car its driver is left as it is, and only the local state below
    // is cleared.
    if (networked && networked->HasStateAuthority()) {
        const auto manager = MultiplayerManager::Instance();
        const PlayerId owner = vehicle->OriginalOwner();
        // A borrowed car whose owner has left goes with its last driver. If player 2 gets out of
        // player 5's car, it despawns when 5 is no longer active; otherwise it stays with an empty
        // seat, as player 2's own car would.
        if (networked->Runner() && owner != networked->LocalPlayer() && manager && !manager->IsPlayerActive(owner)) {
            vehicle->DespawnAsAbandoned();
        } else {
            vehicle->SetDriver(NoPlayer);
        }
    }
    _currentVehicle = nullptr;
    if (_avatar) {
        _avatar->SetCurrentVehicle(0);
    }
}

Task<bool> MultiplayerSeatController::AwaitArbiterAsync(Event<ObjectId, bool>& answers,
                                                        const std::function<void()>& sendRequest, ObjectId vehicle,
                                                        float timeoutSeconds) {
    TaskSource<bool> answer;
    // The event carries the answers for all cars that this peer asks about, hence the comparison
    // of ids.
    const ListenerId listener = answers.Add([answer, vehicle](ObjectId id, bool granted) {
        if (id == vehicle) {
            answer.Complete(granted);
        }
    });
    // Runs on every way out, so an answer after the timeout no longer reaches this listener.
    const ScopeExit unsubscribe([&answers, listener] { answers.Remove(listener); });
    // Must come after the listener is added: when this peer is the arbiter's authority, the answer
    // is raised inside this very call.
    sendRequest();
    const Task<bool> task = answer.GetTask();
    const bool inTime = co_await EndsWithin(task, timeoutSeconds);
    // The result is read only if the task ended in time; a timeout counts as a refusal.
    co_return inTime&& task.Result();
}

} // namespace tolvane
