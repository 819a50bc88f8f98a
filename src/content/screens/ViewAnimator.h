#pragma once

#include "content/screens/Kit.h"

namespace tolvane {

class UIViewBase;

/// Plays the show and hide animations of the view on its object. They are short, and run on unscaled time.
class ViewAnimator final : public Component {
public:
    Ref<UIViewBase> view;
    kit::Transition transition = kit::Transition::Fade;
    Ref<CanvasRect> card; // what a Pop scales; the view's content when empty

private:
    void OnCreate() override;
    void OnFrame() override;
    void Play(float target);
    void Pose(float presence) const;

    float _presence = 0.0f; // 0 gone, 1 shown
    std::optional<float> _target;
};

} // namespace tolvane
