/*
 * Reads the dashboard each late frame and writes the gear and the dial separately, each compared
 * with what was last written. Enabling resets both memories, so the next frame writes them again.
 */
#include "gameplay/hud/TachometerReadout.h"

#include "engine/canvas/CanvasImage.h"
#include "engine/canvas/Label.h"
#include "vehicles/physics/Vexo_DashboardInputs.h"

#include <array>
#include <cmath>

namespace tolvane {
namespace {

constexpr std::array<std::string_view, 10> GearNames{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
constexpr float FillStep = 0.01f; // less is not worth a redraw

/// Gear codes: -1 reverse, 0 neutral, then the gears from 1.
int GearCode(const Vexo_DashboardInputs& dashboard) {
    if (dashboard.direction < 0) {
        return -1;
    }
    // Reverse has been ruled out above and neutral wins over the gear, which counts from 0: Gear 2
    // gives code 3.
    return dashboard.NGear ? 0 : static_cast<int>(dashboard.Gear) + 1;
}

} // namespace

std::string_view TachometerReadout::GearText(const Vexo_DashboardInputs& dashboard) {
    const int code = GearCode(dashboard);
    if (code < 0) {
        return "R";
    }
    if (code == 0) {
        return "N";
    }
    // Codes past the table show its last name: 12 is cut to 10, which reads entry 9, "10".
    return GearNames[static_cast<std::size_t>(std::min(code, static_cast<int>(GearNames.size()))) - 1];
}

void TachometerReadout::OnEnable() {
    // Neither value can occur as a gear code or a share, so both count as changed.
    _shownGear = -2;
    _shownShare = -1.0f;
}

void TachometerReadout::OnLateFrame() {
    if (!inputs) {
        return;
    }
    const Vexo_DashboardInputs& dashboard = *inputs;
    if (gearLabel && GearCode(dashboard) != _shownGear) {
        _shownGear = GearCode(dashboard);
        gearLabel->SetText(GearText(dashboard));
    }
    if (!revsFill) {
        return;
    }
    const float maxRpm = dashboard.vehicle ? dashboard.vehicle->maxEngineRPM : 0.0f;
    const float share = maxRpm > 0.0f ? math::Clamp01(dashboard.RPM / maxRpm) : 0.0f;
    // Compared with the last written share, not the last frame's, so slow changes add up: after
    // 0.500, 0.505 is skipped and 0.511 is written.
    if (std::abs(share - _shownShare) < FillStep) {
        return;
    }
    _shownShare = share;
    revsFill->SetFillAmount(share);
    revsFill->color = share >= redlineShare ? redlineColor : normalColor;
}

} // namespace tolvane
