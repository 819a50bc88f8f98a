#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace tolvane {

class CanvasImage;
class Label;
class Vexo_DashboardInputs;

/// The engine's revs as a filling dial that turns red near the limit, and the gear: "R", "N" or its number. It
/// writes only what changed.
class TachometerReadout final : public Component {
public:
    Ref<Vexo_DashboardInputs> inputs;
    Ref<CanvasImage> revsFill;
    Ref<Label> gearLabel;
    Color normalColor = Color::White;
    Color redlineColor = Color::Hex(0xF5504E);
    float redlineShare = 0.88f; // of the car's highest revs

    /// "R" in reverse, "N" in neutral, else the gear counted from 1.
    static std::string_view GearText(const Vexo_DashboardInputs& dashboard);

private:
    void OnEnable() override;
    void OnLateFrame() override;

    int _shownGear = -2;
    float _shownShare = -1.0f;
};

} // namespace tolvane
