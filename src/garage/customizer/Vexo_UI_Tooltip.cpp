/*
 * Shows a button's description in one shared label while the pointer is over it; the button looks
 * the tooltip up at each event, and showing or hiding switches only the label.
 */
#include "garage/customizer/Vexo_UI_Tooltip.h"

#include "engine/canvas/Label.h"
#include "engine/core/GameStatic.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneObject.h"

namespace tolvane {

void Vexo_UI_Tooltip::OnCreate() {
    BecomeInstance();
    if (!text) {
        text = Object().GetComponent<Label>();
    }
    // The label starts disabled, so no leftover text shows before the first hover.
    if (text) {
        text->SetEnabled(false);
    }
}

void Vexo_UI_Tooltip::OnDisable() {
    Hide();
}

void Vexo_UI_Tooltip::Show(std::string_view description) {
    if (text) {
        text->SetText(description);
        text->SetEnabled(true);
    }
}

void Vexo_UI_Tooltip::Hide() {
    if (text) {
        text->SetText("");
        text->SetEnabled(false);
    }
}

void Vexo_UI_LevelButton::OnPointerEnter(const CanvasPointer&) {
    if (Vexo_UI_Tooltip* tooltip = Vexo_UI_Tooltip::Instance(); tooltip && !description.empty()) {
        tooltip->Show(description);
    }
}

void Vexo_UI_LevelButton::OnPointerExit(const CanvasPointer&) {
    if (Vexo_UI_Tooltip* tooltip = Vexo_UI_Tooltip::Instance()) {
        tooltip->Hide();
    }
}

// A button disabled under the pointer may get no exit event, so it clears the tooltip itself.
void Vexo_UI_LevelButton::OnDisable() {
    // Not made anew while the scene is torn down.
    if (Vexo_UI_Tooltip* tooltip = Vexo_UI_Tooltip::Exist() ? Vexo_UI_Tooltip::Instance() : nullptr) {
        tooltip->Hide();
    }
}

// The static holder owns the result, so callers must not delete the pointer. A load that yields
// null is tried again at the next call.
const Vexo_CustomizationSetups* Vexo_CustomizationSetups::Instance() {
    static GameStatic<std::shared_ptr<const Vexo_CustomizationSetups>> instance;
    if (!*instance) {
        *instance = Resources::Load<Vexo_CustomizationSetups>(ResourcePath);
    }
    return instance->get();
}

} // namespace tolvane
