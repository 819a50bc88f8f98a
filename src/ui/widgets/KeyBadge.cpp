#include "ui/widgets/KeyBadge.h"

#include "engine/canvas/CanvasQuery.h"
#include "engine/core/GameStatic.h"
#include "engine/core/Strings.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <vector>

namespace tolvane {
namespace {

struct Owners {
    std::int64_t frame = -1;
    std::vector<CanvasQuery::KeyOwner> owners;
};

GameStatic<Owners> owners;

/// The owners of all keys come from one walk of the canvases a frame, however many badges there are.
const Button* ButtonOfKey(const std::string& key) {
    if (owners->frame != Time::FrameCount()) {
        owners->frame = Time::FrameCount();
        CanvasQuery::ButtonsByKey(owners->owners);
    }
    const auto found = std::ranges::find_if(
        owners->owners, [&](const CanvasQuery::KeyOwner& owner) { return strings::EqualsIgnoreCase(owner.key, key); });
    return found != owners->owners.end() ? found->button.Get() : nullptr;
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
