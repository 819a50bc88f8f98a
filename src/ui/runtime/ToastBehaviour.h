#pragma once

#include "engine/core/Transient.h"
#include "engine/math/Color.h"
#include "engine/tween/Tween.h"
#include "foundation/pools/IPoolCallbacks.h"
#include "ui/runtime/UIBehaviourBase.h"

#include <optional>

namespace tolvane {

class CanvasImage;
class FadeGroup;
class Label;

/// A short message that slides in, stays, slides out and goes back to its pool, all in unscaled time. The unloading of
/// a scene ends it at once.
class ToastBehaviour final : public UIBehaviourBase<ToastBehaviour>, public IPoolCallbacks {
public:
    /// Markers: `handle` takes their anchored positions.
    Ref<CanvasRect> animationStartPosition;
    Ref<CanvasRect> animationStandPosition;
    Ref<CanvasRect> animationEndPosition;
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

    Transient<Tween> _sequence;
    Transient<Tween> _forceFadeTween;
};

} // namespace tolvane
