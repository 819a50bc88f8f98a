#pragma once

#include "engine/math/Color.h"
#include "vehicles/physics/Vexo_Core.h"

#include <memory>

namespace tolvane {

class Label;
class Material;
class Slider;
class Vexo_Customizer;

/// The buttons of the package's customization canvas. Each acts on the customizer of the package's player car, or
/// through the canvas's forwarder, and does nothing when what it needs is missing.
namespace Vexo_UI {

/// The player car's customizer, or null.
Vexo_Customizer* PlayerCustomizer();

} // namespace Vexo_UI

/// Paints the body one of nine colours.
class Vexo_UI_Color final : public Vexo_Core {
public:
    enum class PickedColor { Orange, Red, Green, Blue, Black, White, Cyan, Magenta, Pink };

    PickedColor _pickedColor = PickedColor::Orange;

    static Color ColorOf(PickedColor picked);
    void OnClick();
};

/// Mounts a wheel of the catalogue.
class Vexo_UI_Wheel final : public Vexo_Core {
public:
    int wheelIndex = 0;
    void OnClick();
};

/// Puts on a spoiler; -1 takes it off.
class Vexo_UI_Spoiler final : public Vexo_Core {
public:
    int index = 0;
    void Upgrade();
};

/// Puts on a siren; -1 takes it off.
class Vexo_UI_Siren final : public Vexo_Core {
public:
    int index = 0;
    void Upgrade();
};

/// Buys one level of one of the four performance upgrades and shows the level.
class Vexo_UI_Upgrade final : public Vexo_Core {
public:
    enum class UpgradeClass { Engine, Handling, Brake, Speed };

    UpgradeClass upgradeClass = UpgradeClass::Engine;
    Ref<Label> levelText;

    void OnClick();
    /// The level, or "-" without a car, customizer or upgrade manager.
    void CheckLevel();

private:
    void OnEnable() override;
};

/// One of the set-up's values on a slider: shows the loadout's value when it appears and sets it when moved.
class Vexo_UI_CustomizationSlider final : public Vexo_Core {
public:
    enum class CustomizationClass {
        Cambers_Front,
        Cambers_Rear,
        SuspensionSprings_Front,
        SuspensionSprings_Rear,
        SuspensionDistances_Front,
        SuspensionDistances_Rear,
        SuspensionDampers_Front,
        SuspensionDampers_Rear,
        SuspensionTargets_Front,
        SuspensionTargets_Rear,
    };

    CustomizationClass customizationClass = CustomizationClass::Cambers_Front;
    Ref<Slider> slider;
    Ref<Label> sliderValue;

    void OnSlider(float value);

private:
    void OnCreate() override;
    void OnEnable() override;
};

/// Writes a slider's value beside it, with one decimal.
class Vexo_UI_SliderTextReader final : public Vexo_Core {
public:
    Ref<Slider> slider;
    Ref<Label> text;
    float lastValue = std::numeric_limits<float>::quiet_NaN();

private:
    void OnCreate() override;
    void OnFrame() override;
};

/// Sets the tyre smoke's or the headlights' colour from three sliders.
class Vexo_ColorPickerBySliders final : public Vexo_Core {
public:
    enum class ColorType { WheelSmoke, Headlights };

    ColorType colorType = ColorType::WheelSmoke;
    Color color;
    Color oldColor;
    Ref<Slider> redSlider, greenSlider, blueSlider;

private:
    void OnEnable() override;
    void OnFrame() override;
};

/// Puts a decal on one place of the body.
class Vexo_UI_Decal final : public Vexo_Core {
public:
    int location = 0; // 0 front, 1 back, 2 left, 3 right
    std::shared_ptr<Material> material;

    void Upgrade();
    void SetLocation(int place) { location = place; }
};

/// Chooses the place that every decal button of the scene puts its decal on.
class Vexo_UI_DecalSetLocation final : public Vexo_Core {
public:
    int location = 0;

    void Upgrade();
    void SetLocation(int place) { location = place; }
};

/// Puts a neon under the car.
class Vexo_UI_Neon final : public Vexo_Core {
public:
    std::shared_ptr<Material> material;
    void Upgrade();
};

/// Opens and closes the panel of the controls.
class Vexo_UI_ControlsPanel final : public Vexo_Core {
public:
    Ref<SceneObject> controlsPanel;

    void TogglePanel();
    void Open();
    void Close();
};

} // namespace tolvane
