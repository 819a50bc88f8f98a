/*
 * Moves the knob and blends the track's colour from one shared position, after the toggle's state.
 */
#include "content/screens/SwitchKnob.h"

#include "content/screens/Theme.h"
#include "engine/core/Time.h"

namespace tolvane {

void SwitchKnob::OnLateFrame() {
    constexpr float SlideSeconds = 0.13f;
    // A toggle flipped midway sends the knob back from where it is, without a jump.
    _position = math::MoveTowards(_position, toggle->IsOn() ? 1.0f : 0.0f, Time::UnscaledDelta() / SlideSeconds);
    GetRect().SetAnchoredPosition({math::SmoothStep(-travel, travel, _position), 0.0f});
    track->color = math::Lerp(theme::Raised, theme::Gold, _position);
}

} // namespace tolvane
