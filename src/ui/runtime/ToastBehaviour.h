#pragma once

#include "engine/core/Transient.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/tween/Tween.h"
#include "foundation/pools/IPoolCallbacks.h"
#include "ui/runtime/UIBehaviourBase.h"

#include <optional>
#include <vector>

namespace tolvane {

class CanvasImage;
class FadeGroup;
class Label;

/// A short message that slides in, stays, slides out and goes back to its pool, all in unscaled time. The unloading of
/// a scene ends it at once. It stands where it hides no control and no text of what is open below it: at the stand
/// marker, or else at the first of `otherStandPositions` that is free, or else where it hides the least.
class ToastBehaviour final : public UIBehaviourBase<ToastBehaviour>, public IPoolCallbacks {
public:
    /// Markers: `handle` takes their anchored positions.
    Ref<CanvasRect> animationStartPosition;
    Ref<CanvasRect> animationStandPosition;
    Ref<CanvasRect> animationEndPosition;
    /// Tried in turn when the stand marker is taken; the toast slides in and out by the same distances there.
    std::vector<Ref<CanvasRect>> otherStandPositions;
    Ref<CanvasRect> handle;
    Ref<CanvasImage> backgroundImage;
    Ref<FadeGroup> canvasGroup;
    Ref<Label> messageText;

    static void HideAllToasts();

    /// Without colours it takes those of RuntimeUISettings. An empty message is logged, and the toast released.
    void Show(std::string_view message, std::optional<Color> backgroundColor = {}, std::optional<Color> textColor = {});
    /// Fades out where it stands, in game time.
    void ForceFadeOut();
    /// Back to the pool, at once.
    void Release();

    void OnGetFromPool() override;
    void OnReturnToPool() override { StopAnimations(); }

private:
    void OnEnable() override;
    void OnDisable() override;
    void StopAnimations();
    /// Moves the content, markers and all, to the stand where the handle hides the least.
    void FindPlace();
    void MeasurePlaces();
    void Settle();
    void OnFrame() override;

    struct Place {
        std::vector<Vec2> offsets; // of the other stands from the first
        Rect standBox;             // the handle's, at the first stand
        IVec2 screen{0};           // that both were measured at
    };
    Transient<Place> _place;

    Transient<Tween> _sequence;
    Transient<Tween> _forceFadeTween;
};

} // namespace tolvane
