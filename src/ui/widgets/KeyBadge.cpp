/*
 * Each late frame moves the fade's alpha one step towards 1 while the badge's button owns its key,
 * and towards 0 otherwise, in unscaled time.
 */
#include "ui/widgets/KeyBadge.h"

#include "engine/canvas/CanvasQuery.h"
#include "engine/core/Strings.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace tolvane {

bool KeyBadge::IsPressedByKey() const {
    if (!button || button->ShortcutKey().empty()) {
        return false;
    }
    const auto owners = CanvasQuery::KeyOwners();
    const auto found = std::ranges::find_if(owners, [&](const CanvasQuery::KeyOwner& owner) {
        return strings::EqualsIgnoreCase(owner.key, button->ShortcutKey());
    });
    // The first owner listed for the key decides: a different button there hides this badge, as
    // does no entry at all.
    return found != owners.end() && found->button.Get() == button.Get();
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
