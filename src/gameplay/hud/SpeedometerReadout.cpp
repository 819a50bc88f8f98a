/*
 * Shows the car's speed from the dashboard inputs. Enabling writes the unit and the first number;
 * after that, late frames add up game time and call Refresh once per interval, which converts,
 * compares and writes.
 */
#include "gameplay/hud/SpeedometerReadout.h"

#include "engine/canvas/Label.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "vehicles/physics/Vexo_DashboardInputs.h"
#include "vehicles/physics/Vexo_Settings.h"

#include <cmath>

namespace tolvane {

int SpeedometerReadout::DisplaySpeed(float kmh, bool mph) {
    float speed = std::max(kmh, 0.0f);
    if (mph) {
        speed *= MphPerKmh;
    }
    // Halves go to the even neighbour, as the default rounding mode does.
    const double rounded = std::nearbyint(static_cast<double>(speed));
    // Clamped while still a double, so that a huge speed can't overflow the cast. For example, 100
    // km/h in mph gives 62.
    return static_cast<int>(math::Clamp(rounded, 0.0, static_cast<double>(MaxDisplaySpeed)));
}

void SpeedometerReadout::OnEnable() {
    if (unitLabel) {
        const Vexo_Settings* settings = Vexo_Settings::Instance();
        unitLabel->SetText(settings && settings->units == Vexo_Settings::Units::MPH ? "MPH" : "KM/H");
    }
    _timeSinceRefresh = 0.0f;
    // No real speed is negative here, so this value forces the next Refresh to write.
    _lastShownSpeed = NothingShown;
    Refresh();
}

void SpeedometerReadout::OnLateFrame() {
    _timeSinceRefresh += Time::Delta();
    if (_timeSinceRefresh >= refreshInterval) {
        _timeSinceRefresh = 0.0f;
        Refresh();
    }
}

void SpeedometerReadout::Refresh() {
    if (!speedLabel || !inputs) {
        return;
    }
    const Vexo_Settings* settings = Vexo_Settings::Instance();
    const int speed = DisplaySpeed(inputs->KMH, settings && settings->units == Vexo_Settings::Units::MPH);
    if (speed == _lastShownSpeed) {
        return;
    }
    _lastShownSpeed = speed;

    // The cap of 9999 keeps the number within the four chars of the buffer. Digits are filled from
    // the back: 120 has length 3 and is written as 0, 2, 1.
    int length = speed <= 9 ? 1 : speed <= 99 ? 2 : speed <= 999 ? 3 : 4;
    int rest = speed;
    for (int i = length - 1; i >= 0; --i) {
        _digits[static_cast<std::size_t>(i)] = static_cast<char>('0' + rest % 10);
        rest /= 10;
    }
    speedLabel->SetText({_digits.data(), static_cast<std::size_t>(length)});
}

} // namespace tolvane
