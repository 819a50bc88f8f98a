#pragma once

#include "engine/canvas/CanvasPointer.h"
#include "vehicles/physics/Vexo_Singleton.h"

#include <string>

namespace tolvane {

class Label;

/// The package canvas's one tooltip: a text that a hovered button fills.
class Vexo_UI_Tooltip final : public Vexo_Singleton<Vexo_UI_Tooltip> {
public:
    Ref<Label> text;

    void Show(std::string_view description);
    void Hide();

private:
    void OnCreate() override;
    void OnDisable() override;
};

/// A button of the package canvas that says what it does while the pointer rests on it.
class Vexo_UI_LevelButton final : public Vexo_Core, public IHoverHandler {
public:
    std::string description;

    void OnPointerEnter(const CanvasPointer& pointer) override;
    void OnPointerExit(const CanvasPointer& pointer) override;

private:
    void OnDisable() override;
};

/// The package's templates of customizer set-ups; nothing in the game reads them.
struct Vexo_CustomizationSetups {
    static constexpr std::string_view ResourcePath = "Vexo Assets/Vexo_CustomizationSetups";

    std::shared_ptr<ObjectTemplate> customization, decals, neons, paints, sirens, spoilers, upgrades, wheels;

    /// Loaded on first use; null while the resource is missing.
    static const Vexo_CustomizationSetups* Instance();
};

} // namespace tolvane
