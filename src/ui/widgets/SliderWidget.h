#pragma once

#include "engine/canvas/Slider.h"
#include "ui/widgets/TextWidget.h"

namespace tolvane {

/// Writes a slider's value into a text whenever it changes.
class SliderWidget final : public UIWidget {
public:
    Ref<Slider> slider;
    Ref<TextWidget> textValue;
    int textValueOffset = 0; // added to whole numbers only

    bool DisableAutoTextUpdate() const { return _disableAutoTextUpdate; }
    void SetDisableAutoTextUpdate(bool disable) { _disableAutoTextUpdate = disable; }
    void SetCustomValueText(std::string_view text) { textValue->SetText(text); }

private:
    void OnCreate() override;
    void OnSliderValueChanged(float value);

    bool _disableAutoTextUpdate = false;
};

} // namespace tolvane
