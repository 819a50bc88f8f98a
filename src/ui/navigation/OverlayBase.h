#pragma once

#include "ui/navigation/UIViewBase.h"

namespace tolvane {

/// A view over the screen; any number may be shown at once.
class OverlayBase : public UIViewBase {
public:
    bool alwaysShow = false;        // shown when the manager starts, and spared by CloseAllOverlays
    bool hideFromActiveUis = false; // never the top view: it covers nothing, and Back passes it by

    bool AlwaysShow() const { return alwaysShow; }
    bool HideFromActiveUis() const { return hideFromActiveUis; }
    /// Whether a pause screen that has hidden this overlay shows it again on resume.
    virtual bool ShouldRestoreAfterSuppression() const { return true; }

    /// Neither waits for its transition.
    void Show(bool immediate = false, UIData uiData = {});
    void Hide(bool immediate = false);
};

} // namespace tolvane
