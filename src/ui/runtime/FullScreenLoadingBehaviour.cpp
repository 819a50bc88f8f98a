/*
 * Shows a loading text and lets a looping tween redraw it with zero to three dots. Show stops the
 * previous tween first, so two never write to the label in turn.
 */
#include "ui/runtime/FullScreenLoadingBehaviour.h"

#include "engine/canvas/Label.h"
#include "ui/runtime/RuntimeUISettings.h"

namespace tolvane {
namespace {

constexpr std::string_view Dots = "...";
constexpr float SecondsPerDot = 0.5f;

} // namespace

void FullScreenLoadingBehaviour::Show(std::string_view text, SortOrder overriddenSortOrder) {
    StopAnimation();
    ActivateContent();
    StartAnimation(text);
    _sortOverride.Apply(Object(), overriddenSortOrder);
}

void FullScreenLoadingBehaviour::Hide() {
    StopAnimation();
    DeactivateContent();
    _sortOverride.Remove();
}

void FullScreenLoadingBehaviour::OnCreate() {
    UIBehaviourBase::OnCreate();
    if (const auto settings = RuntimeUISettings::Instance()) {
        _useDotAnimation = settings->useDotAnimationForLoading;
    }
}

void FullScreenLoadingBehaviour::StartAnimation(std::string_view text) {
    // Dots of the caller's own would add to the animated ones: "Loading..." is kept as "Loading".
    // A text of dots alone becomes empty and isn't animated.
    while (_useDotAnimation && text.ends_with('.')) {
        text.remove_suffix(1);
    }
    // Stored as a string, because the tween needs the text after the caller's view may be gone.
    _cachedLoadingText = text;
    ShowText(0);
    if (_useDotAnimation && !text.empty()) {
        // Counts 1, 2, 3, 0 and round again, as the remainder is taken by 4.
        const auto nextDot = [this, steps = 0]() mutable { ShowText(++steps % static_cast<int>(Dots.size() + 1)); };
        _loadingTextTween =
            Tween::Progress(SecondsPerDot, nullptr).Forever().Unscaled().OwnedBy(*this).WhenLooped(nextDot);
    }
}

void FullScreenLoadingBehaviour::ShowText(int dots) {
    if (loadingText) {
        loadingText->Format("{}{}", _cachedLoadingText, Dots.substr(0, dots));
    }
}

} // namespace tolvane
