#include "ui/widgets/KeyBadge.h"

#include "engine/canvas/CanvasQuery.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace tolvane {

bool KeyBadge::IsPressedByKey() const {
    return button && !button->ShortcutKey().empty() &&
           CanvasQuery::ButtonForKey(button->ShortcutKey()).Get() == button.Get();
}

void KeyBadge::OnEnable() {
    if (fade) {
        fade->alpha = 0.0f;
    }
}

void KeyBadge::OnLateFrame() {
    if (fade) {
        const float step = Time::UnscaledDelta() / FadeSeconds;
        fade->alpha = std::clamp(fade->alpha + (IsPressedByKey() ? step : -step), 0.0f, 1.0f);
    }
}

} // namespace tolvane
