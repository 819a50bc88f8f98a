#include "engine/async/Wait.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"
#include "vehicles/physics/Vexo_WheelCollider.h"

namespace tolvane {

namespace {

constexpr int MaxGears = 8;

/// By the number of gears.
constexpr std::array<std::array<float, MaxGears>, MaxGears> StockRatios{{
    {1.0f},
    {2.0f, 1.0f},
    {2.0f, 1.5f, 1.0f},
    {2.86f, 1.62f, 1.0f, 0.72f},
    {4.23f, 2.52f, 1.66f, 1.22f, 1.0f},
    {4.35f, 2.5f, 1.66f, 1.23f, 1.0f, 0.85f},
    {4.5f, 2.5f, 1.66f, 1.23f, 1.0f, 0.9f, 0.8f},
    {4.6f, 2.5f, 1.86f, 1.43f, 1.23f, 1.05f, 0.9f, 0.72f},
}};

} // namespace

Vexo_CarControllerV4::Gear Vexo_CarControllerV4::CurrentGear() const {
    return currentGear >= 0 && currentGear < std::ssize(gears) ? gears[static_cast<std::size_t>(currentGear)] : Gear();
}

void Vexo_CarControllerV4::GearShiftUp() {
    if (currentGear < std::ssize(gears) - 1 && !changingGear) {
        ChangeGear(direction == -1 ? 0 : currentGear + 1).Forget();
    }
}

void Vexo_CarControllerV4::GearShiftDown() {
    if (currentGear >= 0) {
        ChangeGear(currentGear - 1).Forget();
    }
}

void Vexo_CarControllerV4::GearShiftTo(int gear) {
    if (gear >= -1 && gear < std::ssize(gears) && gear != currentGear) {
        ChangeGear(gear).Forget();
    }
}

Task<> Vexo_CarControllerV4::ChangeGear(int gear) {
    changingGear = true;
    const int change = ++_changesStarted;
    _changingTo = gear;
    gearShiftingSound =
        PlayOnce(Object(), {"Gear Shifting AudioSource", gearSoundPosition, 1.0f, 5.0f,
                            Settings().maxGearShiftingSoundVolume, RandomClip(Settings().gearShiftingClips)});
    co_await Delay(gearShiftingDelay, Lifetime());
    // Of overlapping changes the last ends last and sets the gear, which the automatic may have aimed lower meanwhile.
    gear = change == _changesStarted ? _changingTo : gear;
    currentGear = std::max(gear, 0);
    direction = NGear ? 0 : gear == -1 ? -1 : 1;
    changingGear = false;
}

void Vexo_CarControllerV4::CalculateMaximumSpeed() {
    float radiusSum = 0.0f;
    float count = 0.0f;
    for (const Ref<Vexo_WheelCollider>& wheel : AllWheelColliders()) {
        if (wheel->canPower && wheel->IsEnabled()) {
            radiusSum += wheel->WheelCollider().radius;
            ++count;
        }
    }
    if (count == 0.0f || gears.empty()) {
        return;
    }
    const float lastRatio = gears.back().maxRatio;
    maxspeed = radiusSum / count * math::TwoPi * (maxEngineRPM / (lastRatio * finalRatio)) * 60.0f / 1000.0f;
    for (Gear& gear : gears) {
        gear.maxSpeed = math::TruncateToInt(lastRatio * maxspeed / gear.maxRatio);
    }
}

void Vexo_CarControllerV4::CreateGears() {
    if (const int allowed = std::clamp(totalGears, 1, MaxGears); allowed != totalGears) {
        Log::Error("Vexo: {} has {} gears, but a gearbox has 1 to {}; using {}.", Name(), totalGears, MaxGears,
                   allowed);
        totalGears = allowed;
    }
    const auto count = static_cast<float>(totalGears);
    gears.resize(static_cast<std::size_t>(totalGears));
    for (std::size_t i = 0; i < gears.size(); ++i) {
        const auto number = static_cast<float>(i + 1);
        gears[i].SetGear(StockRatios[gears.size() - 1][i], math::TruncateToInt(maxspeed / count * number),
                         math::TruncateToInt(maxspeed * math::Clamp01(gearShiftingThreshold) * number / count));
    }
}

void Vexo_CarControllerV4::UpdateClutch() {
    float target = 0.0f;
    if (currentGear != 0) {
        target = changingGear ? 1.0f : 0.0f;
    } else if (launched >= 0.05f) {
        // A launch clutch slips only while the wheels lag behind the engine: it bites as flat out once the pedal is a
        // quarter down, and slips more only under a lighter foot, that the engine idles through. Biting by the whole
        // travel, it counted the throttle twice, once in the torque and once in the slip: half a trigger gave a
        // quarter of the push, and couldn't start the car up a ramp. It closes as the wheels catch up, whatever the
        // throttle; held open by the throttle alone, a trigger held part way would keep the engine off the shift
        // point for good. It is written as the flat-out clutch less what the wheels have caught up under a light
        // foot, so that biting fully it is that clutch to the last bit; and it opens for the shift into second, as
        // the others do.
        const float closingRPM = std::max(static_cast<float>(CurrentGear().targetSpeedForNextGear), 0.001f);
        const float wheelRPM = PoweredWheelRPM();
        const float caughtUp = math::Clamp01(wheelRPM / closingRPM);
        constexpr float FullBite = 0.25f; // of the throttle's travel
        // Rolling back against the gear, a foot on the pedal lets the clutch bite fully, as a driver holding a car on
        // a hill does: slipping there hands the slope the engine's pull. From about 1 km/h back at a car's wheels.
        constexpr float FullBiteBackRPM = 10.0f;
        const float back = throttleInput > 0.0f ? math::Clamp01(-wheelRPM / FullBiteBackRPM) : 0.0f;
        const float bite = std::max(math::Clamp01(std::abs(throttleInput) / FullBite), back);
        const float flatOut = math::Lerp(1.0f, clutchInertia * (1.0f - caughtUp), bite);
        target = changingGear ? 1.0f : flatOut - (1.0f - bite) * caughtUp;
    } else {
        target = 1.0f / std::max(speed, 0.001f);
    }
    const bool open = cutGas || handbrakeInput >= 0.1f || NGear;
    clutchInput = open ? 1.0f : math::Clamp01(math::Lerp(clutchInput, target, Time::PhysicsStep * 20.0f));
}

/// Where the automatic shifts, as a share of the shift speeds and rpms that the car is authored with: all of them flat
/// out, and the less the lighter the throttle, as automatics shift early when driven gently. At part throttle the
/// engine has little to give over the drag and the wheels' damping, so a light foot only gets to its top gear at low
/// revs: 0.27 of the shift points at 0.3, 0.4 at half and 0.65 at three quarters. Off the throttle it is the gentlest
/// share, a fifth, so that the gear a car coasts in is already the one that a foot pressed part way again wants: a
/// coast by the full schedule would leave it in a low gear, and the press would change up at once, cutting the power.
float Vexo_CarControllerV4::ShiftScheduleShare() const {
    constexpr float GentlestShare = 0.2f;
    return GentlestShare + (1.0f - GentlestShare) * _shiftThrottle * _shiftThrottle;
}

float Vexo_CarControllerV4::RoadRPM(int gear) const {
    return GearedSpeed() / static_cast<float>(std::max(gears.at(static_cast<std::size_t>(gear)).maxSpeed, 1)) *
           maxEngineRPM;
}

/// The gear to change into, or the one it is in. Changes are judged by the revs that the road speed gives in a gear,
/// since the engine's own reading lags a change: right after one it is still at the old gear's revs, and it sags
/// while the clutch is open, which read alone asks for the next change down, and the next. So the gearbox goes
/// straight to the gear that it wants, over those between, in one change, and a trigger pressed home after a cruise
/// kicks down only as far as the highest gear in which the engine pulls.
int Vexo_CarControllerV4::ChosenGear(int from, bool mayChangeUp) const {
    constexpr float LandingMargin = 1.15f; // over the shift-down rpm, in the next gear after a gentle change up
    const float share = ShiftScheduleShare();
    const bool flatOut = share >= 1.0f;
    // A foot on the brake slows the car to drive on. The throttle that the schedule remembers fades as fast as the
    // speed falls, which would hold the top gear down to a crawl with the engine lugging under its idle; so braking
    // changes down as a half press would at least, and as flat out under a full brake, and the car arrives at its
    // new speed in the gear that pulls there.
    constexpr float BrakingShare = 0.4f; // the schedule's share at half throttle
    const float downShare =
        brakeInput >= 0.05f ? std::max(share, math::Lerp(BrakingShare, 1.0f, math::Clamp01(brakeInput))) : share;
    // Off the throttle the schedule's share of the shift-down rpm falls to near the idle, and its share of the
    // shift-down speeds to a fifth: rolling, a car would keep its top gear down to a crawl, the engine lugging at its
    // idle, and a foot pressed again there would have the top gear's push at walking revs. So it changes down as soon
    // as the road turns the engine slower than where a gear still pulls, whatever the speed, as an automatic does; and
    // a gentle change up lands over that, so that the two never hunt.
    constexpr float PullingShare = 1.5f; // of the idle
    const float pullingRPM = minEngineRPM * PullingShare;
    const float downRPM = std::max(gearShiftDownRPM * downShare, pullingRPM);
    const int top = static_cast<int>(std::ssize(gears)) - 1;
    const auto reached = [&](int gear, float atShare) {
        return GearedSpeed() >=
               static_cast<float>(gears.at(static_cast<std::size_t>(gear)).targetSpeedForNextGear) * atShare;
    };
    // A gentle change up lands the engine clear of the shift-down rpm, or the gearbox would change back at once.
    const auto upRPM = [&](int gear) {
        const auto next = static_cast<std::size_t>(gear + 1);
        const float step = gears[next - 1].maxRatio / std::max(gears[next].maxRatio, 0.001f);
        return std::min(gearShiftUpRPM, std::max(gearShiftUpRPM * share, downRPM * step * LandingMargin));
    };
    // The engine's reading counts, in the gear that it is in, where it is truer than the road: flat out it is what
    // reaches the shift-up rpm, as authored, also with its wheels spinning; gently, an engine that lags the road
    // doesn't change up yet; and one that spins its wheels doesn't change down. While a change or the handbrake holds
    // the clutch open the engine races or sags by itself and says nothing of the gear, and at a crawl the idle holds
    // it up whatever the gear.
    const bool engaged = !changingGear && handbrakeInput < 0.1f && speed >= IdleSpeed;
    const auto canChangeUp = [&](int gear) {
        if (gear >= top || !reached(gear, share)) {
            return false;
        }
        const bool read = engaged && gear == currentGear;
        const float revs = !read ? RoadRPM(gear) : flatOut ? engineRPM : std::min(engineRPM, RoadRPM(gear));
        return revs >= upRPM(gear);
    };
    const auto canChangeDown = [&](int gear) {
        const bool read = engaged && gear == currentGear;
        const float revs = read ? std::max(engineRPM, RoadRPM(gear)) : RoadRPM(gear);
        return gear > 0 && (!reached(gear - 1, downShare) || revs < pullingRPM) && revs <= downRPM;
    };

    int gear = from;
    // Nothing changes up under braking. Flat out it goes up a gear at a time, as the engine reaches its revs in each.
    if (mayChangeUp && brakeInput < 0.1f && canChangeUp(gear)) {
        for (++gear; !flatOut && canChangeUp(gear); ++gear) {
        }
        return gear;
    }
    while (canChangeDown(gear)) {
        --gear;
    }
    return gear;
}

void Vexo_CarControllerV4::UpdateGearbox() {
    // In reverse nothing changes; in neutral only down.
    if (direction != -1 && !gears.empty() && !changingGear) {
        if (const int gear = ChosenGear(currentGear, direction == 1); gear != currentGear) {
            ChangeGear(gear).Forget();
        }
    } else if (direction != -1 && !gears.empty() && _changingTo >= 0) {
        // The foot went down while the clutch is open: the change ends in the gear that the foot wants now, if that is
        // lower, so that a press never waits for a change up and then another one down.
        _changingTo = std::min(_changingTo, ChosenGear(_changingTo, false));
    }

    const bool reversing = direction == -1;
    const float whine = math::Clamp01(speed / static_cast<float>(std::max(gears.front().maxSpeed, 1)));
    reversingSound->volume = reversingSound->pitch = reversing ? whine : 0.0f;
    if (reversing && !reversingSound->IsPlaying()) {
        reversingSound->Play();
    } else if (!reversing && reversingSound->IsPlaying()) {
        reversingSound->Stop();
    }
}

} // namespace tolvane
