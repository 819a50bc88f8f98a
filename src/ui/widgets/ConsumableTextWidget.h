#pragma once

#include "ui/widgets/TextWidget.h"

namespace tolvane {

/// Shows how much of something is left: "3/10".
class ConsumableTextWidget final : public TextWidget {
public:
    using TextWidget::SetText;

    void SetText(int currentValue, int maxValue) { SetText(fmt::format("{}/{}", currentValue, maxValue)); }
};

} // namespace tolvane
