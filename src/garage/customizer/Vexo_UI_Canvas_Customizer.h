#pragma once

#include "engine/math/Color.h"
#include "vehicles/physics/Vexo_Core.h"

#include <array>

namespace tolvane {

class Button;
class Vexo_ShowroomCamera;

/// The package's own customization canvas: a panel a class (paint, wheels, set-up, upgrades, spoilers, sirens, decals,
/// neon), chosen by a row of class buttons that only work for what the player's car can change. No game screen opens
/// it.
class Vexo_UI_Canvas_Customizer final : public Vexo_Core {
public:
    Ref<Vexo_CarControllerV4> currentPlayer;
    Ref<SceneObject> colorClass, wheelClass, modificationClass, upgradesClass, spoilerClass, sirenClass, decalsClass,
        neonsClass;
    Ref<Button> bodyPaintButton, rimButton, customizationButton, upgradeButton, spoilersButton, sirensButton,
        decalsButton, neonsButton;
    Color orgButtonColor;

    /// The scene's first, looked for once.
    Vexo_ShowroomCamera* ShowroomCamera();

    void ChooseClass(SceneObject* panel);
    /// The chosen class's button turns green.
    void CheckButtonColors(Button* button);
    void ToggleAutoRotation(bool state);
    void SetHorizontal(float degrees);
    void SetVertical(float degrees);
    void DisableCustomization();

private:
    void OnCreate() override;
    void OnFrame() override;

    std::array<Ref<SceneObject>*, 8> Panels();
    std::array<Ref<Button>*, 8> Buttons();

    Ref<Vexo_ShowroomCamera> _cachedShowroomCamera;
    bool _searchedShowroomCamera = false;
};

} // namespace tolvane
