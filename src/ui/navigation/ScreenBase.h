#pragma once

#include "ui/navigation/UIViewBase.h"

namespace tolvane {

/// A view that fills the screen. One is open at a time.
class ScreenBase : public UIViewBase {
public:
    bool rebaseBackHistoryWhenOpened = false; // Back leads no further than this screen

    ViewTypeEnum ViewType() const override { return ViewTypeEnum::ScreenBase; }
    bool RebaseBackHistoryWhenOpened() const { return rebaseBackHistoryWhenOpened; }

    /// Has the scene's manager switch to this screen. Neither waits for the switch.
    void Open(bool immediate = false, UIData uiData = {});
    void OpenAsync(bool immediate = false, UIData uiData = {}) { Open(immediate, std::move(uiData)); }
};

} // namespace tolvane
