#pragma once

#include "engine/scene/Component.h"

#include <array>
#include <limits>

namespace tolvane {

class Label;
class Vexo_DashboardInputs;

/// The car's speed as a whole number, in the units of the vehicle settings. It refreshes a few times a second, only
/// writes when the number changed, and allocates nothing. It stands still while the game is paused.
class SpeedometerReadout final : public Component {
public:
    static constexpr float MphPerKmh = 0.62f;
    static constexpr int MaxDisplaySpeed = 9999;

    Ref<Label> speedLabel;
    Ref<Label> unitLabel; // optional: "KM/H" or "MPH"
    Ref<Vexo_DashboardInputs> inputs;
    float refreshInterval = 0.2f; // s of game time

    /// What the label shows for that speed.
    static int DisplaySpeed(float kmh, bool mph);

private:
    static constexpr int NothingShown = std::numeric_limits<int>::min();

    void OnEnable() override;
    void OnLateFrame() override;
    void Refresh();

    float _timeSinceRefresh = 0.0f;
    int _lastShownSpeed = NothingShown;
    std::array<char, 4> _digits{};
};

} // namespace tolvane
