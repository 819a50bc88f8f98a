#pragma once

#include "ui/widgets/UIWidget.h"

#include <string>

namespace tolvane {

class Label;

/// A text that shows a saved value and follows its changes and a reset of the save, while the widget is enabled.
class SaveValueWidget : public UIWidget {
public:
    Ref<Label> amountText;

    Ref<Label> AmountText() const { return amountText; }

    /// What derived widgets bind to the save's events.
    void HandleValueChanged(int value);
    void HandleReset();

protected:
    void OnEnable() override;
    void OnDisable() override;

    virtual void SubscribeToValue() = 0;
    virtual void UnsubscribeFromValue() = 0;
    virtual std::string GetDisplayText() const = 0;
    /// Writes `GetDisplayText` into the text.
    virtual void Refresh();
};

} // namespace tolvane
