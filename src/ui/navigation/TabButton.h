#pragma once

#include "engine/scene/SceneObject.h"

namespace tolvane {

class Button;
class TabBase;
class TabbedScreenBase;

/// Opens one tab of a tabbed screen, and shows whether that tab is the active one.
class TabButton final : public Component {
public:
    Ref<TabbedScreenBase> parentScreen;
    Ref<TabBase> targetTab;
    Ref<Button> button;
    Ref<SceneObject> activeVisual;   // optional
    Ref<SceneObject> inactiveVisual; // optional
    bool switchImmediate = false;

    Ref<TabbedScreenBase> ParentScreen() const { return parentScreen; }
    Ref<TabBase> TargetTab() const { return targetTab; }
    bool IsActive() const { return _isActive; }
    void SetActiveState(bool isActive);
    /// Logs each reference that is missing or wrong.
    void ValidateReferences() const;

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void OnClick();

    bool _isActive = false;
};

} // namespace tolvane
