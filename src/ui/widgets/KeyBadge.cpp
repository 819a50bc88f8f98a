#include "ui/widgets/KeyBadge.h"

#include "engine/canvas/CanvasQuery.h"
#include "engine/core/Strings.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <vector>

namespace tolvane {
namespace {

struct KeyOwner {
    std::string key;
    const Button* button = nullptr; // only compared, and only within the frame of the look-up
};

/// Each key is looked up once a frame, however many badges show it.
const Button* ButtonOfKey(const std::string& key) {
    static std::int64_t frame = -1;
    static std::vector<KeyOwner> owners;
    if (frame != Time::FrameCount()) {
        frame = Time::FrameCount();
        owners.clear();
    }
    auto found =
        std::ranges::find_if(owners, [&](const KeyOwner& owner) { return strings::EqualsIgnoreCase(owner.key, key); });
    if (found == owners.end()) {
        const Ref<Button> button = CanvasQuery::ButtonForKey(key);
        found = owners.insert(owners.end(), {key, button.Get()});
    }
    return found->button;
}

} // namespace

bool KeyBadge::IsPressedByKey() const {
    return button && !button->shortcutKey.empty() && ButtonOfKey(button->shortcutKey) == button.Get();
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
