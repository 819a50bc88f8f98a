#pragma once

#include "engine/core/Transient.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

#include <optional>
#include <vector>

namespace tolvane {

class CanvasRect;
class FadeGroup;

/// An authored animation of canvas elements, such as a view's entrance: steps on one time line, as plain data that can
/// be copied with its object.
class AnimationSequence final : public Component {
public:
    struct Step {
        enum class Property { Alpha, AnchoredPosition, Scale };

        /// Without `from`, a step starts from the value it finds.
        static Step Fade(FadeGroup& target, std::optional<float> from, float to, float duration,
                         Ease ease = Ease::OutQuad);
        static Step Move(CanvasRect& target, std::optional<Vec2> from, Vec2 to, float duration,
                         Ease ease = Ease::OutQuad);
        static Step Scale(Transform& target, std::optional<float> from, float to, float duration,
                          Ease ease = Ease::OutQuad);
        /// The same step, beginning that many seconds into the sequence.
        Step At(float seconds) const;

        Property property = Property::Alpha;
        Ref<Component> target;
        std::optional<Vec2> from; // an alpha or a scale is in x
        Vec2 to;
        float start = 0.0f;    // s
        float duration = 0.0f; // s
        Ease ease = Ease::OutQuad;
    };

    std::vector<Step> steps;
    bool unscaled = true;

    /// From the beginning, which it shows at once. `finished` does not run when the sequence is stopped or restarted.
    void Play(std::function<void()> finished = {});
    /// Leaves everything where it is.
    void Stop() { _playing.Kill(); }
    /// Stops, and puts everything where the sequence ends.
    void ShowEnd();
    bool IsPlaying() const { return _playing.IsActive(); }

private:
    TweenSequence Build();

    Transient<Tween> _playing;
};

} // namespace tolvane
