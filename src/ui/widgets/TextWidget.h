#pragma once

#include "engine/canvas/Label.h"
#include "ui/widgets/UIWidget.h"

namespace tolvane {

/// Drives one label, with an authored prefix and suffix.
class TextWidget : public UIWidget {
public:
    Ref<Label> textLabel;
    std::string prefix;
    std::string suffix;

    void SetText(std::string_view text);
    /// The magnitude alone, without prefix and suffix.
    void SetIntText(int number);
    /// Without prefix and suffix.
    void SetCharArr(std::span<const char> characters);

    void SetMaterialPreset(const GlyphLook& look) { textLabel->look = look; }
    void SetColor(const Color& color) { textLabel->color = color; }
    void SetVertexColor(const Color& color) { SetColor(color); }
    void SetOutlineColor(const Color& color);
    void SetGradientPreset(const CornerGradient& gradient) { textLabel->look.gradient = gradient; }

private:
    std::string _builder;
    std::vector<char> _intBuffer = std::vector<char>(16);
};

} // namespace tolvane
