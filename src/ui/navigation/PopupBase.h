#pragma once

#include "ui/navigation/UIViewBase.h"

namespace tolvane {

/// A box over the screen, authored with its scene. For a message made in code, see PopupBuilder.
class PopupBase : public UIViewBase {
public:
    ViewTypeEnum ViewType() const override { return ViewTypeEnum::PopupBase; }

    /// Neither waits for its transition.
    void Show(bool immediate = false, UIData uiData = {});
    void Hide(bool immediate = false);
};

} // namespace tolvane
