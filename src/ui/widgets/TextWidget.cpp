/*
 * Hands the label text wrapped in prefix and suffix, the digits of an integer, or raw characters.
 */
#include "ui/widgets/TextWidget.h"

#include "ui/widgets/TextWidgetExtensions.h"

namespace tolvane {

void TextWidget::SetText(std::string_view text) {
    textLabel->SetText(_builder.assign(prefix).append(text).append(suffix));
}

void TextWidget::SetIntText(int number) {
    using namespace TextWidgetExtensions;
    // The buffer stays longer than the number, so the count limits what is shown: -42 gives 2 and
    // the label gets "42".
    Label_IntConverter(textLabel, number, GetDigitCount(number), _intBuffer, false);
}

void TextWidget::SetCharArr(std::span<const char> characters) {
    textLabel->SetText({characters.data(), characters.size()});
}

void TextWidget::SetOutlineColor(const Color& color) {
    textLabel->look.outlineWidth = 0.1f;
    textLabel->look.outlineColor = Color32(color);
}

} // namespace tolvane
