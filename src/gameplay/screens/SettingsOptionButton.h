#pragma once

#include "engine/core/Event.h"
#include "engine/scene/SceneObject.h"

namespace tolvane {

class EnhancedButton;
class Label;

/// One choice of a preset row of the settings screen. It knows its place in the row and says when it is clicked.
class SettingsOptionButton final : public Component {
public:
    Ref<EnhancedButton> button;
    Ref<Label> label;
    Ref<SceneObject> selectedFrame; // on while this is the current choice

    Event<SettingsOptionButton&> Clicked;

    int Index() const { return _index; }
    void Initialize(int index) { _index = index; }
    void SetSelected(bool selected);

private:
    void OnCreate() override;

    int _index = 0;
};

} // namespace tolvane
