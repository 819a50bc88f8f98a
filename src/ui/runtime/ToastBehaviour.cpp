#include "ui/runtime/ToastBehaviour.h"

#include "engine/canvas/CanvasImage.h"
#include "engine/canvas/FadeGroup.h"
#include "engine/canvas/Label.h"
#include "engine/core/Log.h"
#include "engine/render/Screen.h"
#include "engine/scene/Scene.h"
#include "foundation/pools/IndependentPoolManager.h"
#include "ui/runtime/FreePlace.h"
#include "ui/runtime/RuntimeUI.h"
#include "ui/runtime/RuntimeUISettings.h"
#include "ui/runtime/TweenUIExtensions.h"

namespace tolvane {

using namespace TweenUIExtensions;

namespace {

/// The fade lags behind the move on the way in, and is ahead of it on the way out.
constexpr float FadeOffset = 0.1f; // s

} // namespace

void ToastBehaviour::HideAllToasts() {
    for (const Ref<ToastBehaviour>& toast : std::vector(ActiveBehaviours())) {
        if (toast) {
            toast->Release();
        }
    }
}

void ToastBehaviour::Show(std::string_view message, std::optional<Color> backgroundColor,
                          std::optional<Color> textColor) {
    if (message.empty()) {
        Log::Error("You can't pass null or empty message");
        Release();
        return;
    }
    const auto settings = RuntimeUISettings::Instance();
    backgroundImage->color = backgroundColor.value_or(settings->toastDefaultBackgroundColor);
    messageText->color = textColor.value_or(settings->toastDefaultTextColor);
    messageText->SetText(message);
    canvasGroup->alpha = 0.0f;
    StopAnimations();
    ActivateContent();
    FindPlace();
    handle->SetAnchoredPosition(animationStartPosition->AnchoredPosition());

    const float appear = settings->toastAppearAnimDuration;
    const float disappear = settings->toastDisappearAnimDuration;
    _sequence = TweenSequence()
                    .Then(TweenAnchorPos(*handle, animationStandPosition->AnchoredPosition(), appear))
                    .Together(TweenFade(*canvasGroup, 1.0f, appear + FadeOffset))
                    .Pause(settings->toastAppearDurationOnDisplay)
                    .Then(TweenAnchorPos(*handle, animationEndPosition->AnchoredPosition(), disappear))
                    .Together(TweenFade(*canvasGroup, 0.0f, disappear - FadeOffset))
                    .Unscaled()
                    .OwnedBy(*this)
                    .WhenCompleted([this] { Release(); });
}

void ToastBehaviour::FindPlace() {
    if (otherStandPositions.empty()) {
        return;
    }
    content->SetAnchoredPosition(Vec2(0.0f));
    MeasurePlaces();
    Settle();
}

// The stands hang from other edges than the handle, and the box is in pixels: both are measured again when the screen
// changes size, with the handle at its first stand for a moment.
void ToastBehaviour::MeasurePlaces() {
    const Vec2 offset = content->AnchoredPosition();
    const Vec2 sliding = handle->AnchoredPosition();
    content->SetAnchoredPosition(Vec2(0.0f));
    // A branch faded out entirely is not laid out, and the handle must have the size of its new message.
    const float alpha = std::exchange(canvasGroup->alpha, 1.0f);
    handle->SetAnchoredPosition(animationStandPosition->AnchoredPosition());
    _place.offsets = FreePlace::OffsetsFrom(*animationStandPosition, otherStandPositions);
    _place.standBox = handle->ScreenRect();
    _place.screen = Screen::Size();
    canvasGroup->alpha = alpha;
    handle->SetAnchoredPosition(sliding);
    content->SetAnchoredPosition(offset);
}

void ToastBehaviour::Settle() {
    // Toasts on their way out give up their place to this one.
    std::vector<const SceneObject*> toasts;
    for (const Ref<ToastBehaviour>& toast : ActiveBehaviours()) {
        if (toast) {
            toasts.push_back(&toast->Object());
        }
    }
    const Vec2 offset = FreePlace::Choose(
        content->AnchoredPosition(), _place.offsets,
        [this](Vec2 moved) { return FreePlace::Moved(_place.standBox, *handle, moved); }, toasts);
    content->SetAnchoredPosition(offset);
}

void ToastBehaviour::OnFrame() {
    // What opened with the message pops in a moment later, and a screen may open under it: the toast gives way.
    if (!_place.offsets.empty() && _sequence.IsActive()) {
        if (_place.screen != Screen::Size()) {
            MeasurePlaces();
        }
        Settle();
    }
}

void ToastBehaviour::ForceFadeOut() {
    if (!_sequence.IsActive()) {
        return;
    }
    _sequence.Kill();
    _forceFadeTween = TweenFade(*canvasGroup, 0.0f, RuntimeUISettings::Instance()->toastDisappearAnimDuration)
                          .OwnedBy(*this)
                          .WhenCompleted([this] { Release(); });
}

void ToastBehaviour::Release() {
    StopAnimations();
    DeactivateContent();
    IndependentPoolManager::Return(Object(), RuntimeUI::ToastsPoolId());
}

void ToastBehaviour::OnGetFromPool() {
    StopAnimations();
    RuntimeUI::FillCanvas(Object());
}

void ToastBehaviour::OnEnable() {
    Scene::Unloaded.Add(this, &ToastBehaviour::Release);
}

void ToastBehaviour::OnDisable() {
    Scene::Unloaded.Remove(this);
}

void ToastBehaviour::StopAnimations() {
    _sequence.Kill();
    _forceFadeTween.Kill();
}

} // namespace tolvane
