/*
 * Builds each motion in the same order: end what runs on the target, set the starting pose, then
 * tween to rest. A kill callback sets the final pose outright, so a motion cut short does not
 * leave a panel half faded or a scale off. Callbacks hold references that they test, since the
 * target may be gone by then.
 */
#include "garage/menu/MenuMotion.h"

#include "engine/canvas/CanvasRect.h"
#include "engine/canvas/FadeGroup.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"

namespace tolvane::MenuMotion {

void FadeSlideIn(SceneObject& panel, Vec2 offset, float duration, float delay) {
    panel.SetActive(true);
    CanvasRect* const rect = panel.GetComponent<CanvasRect>();
    if (!rect) {
        // Without a `CanvasRect` the panel is still activated, but appears at once with no motion.
        return;
    }
    FadeGroup& group = panel.GetOrAddComponent<FadeGroup>();
    // The kill callbacks of a running entrance put the panel back at rest before the new rest is read.
    Tween::KillAllOn(*rect);
    Tween::KillAllOn(group);

    const Vec2 rest = rect->AnchoredPosition();
    // `rest` has to be read before this shift. For a rest of 0 and an offset of 90, the panel
    // starts at 90 and returns to 0.
    rect->SetAnchoredPosition(rest + offset);
    group.alpha = 0.0f;
    const Ref<FadeGroup> fade(&group);
    const Ref<CanvasRect> slide(rect);
    tweens::Fade(group, 1.0f, duration).Delayed(delay).Eased(Ease::OutQuad).WhileActive(panel).WhenKilled([fade] {
        if (fade) {
            fade->alpha = 1.0f;
        }
    });
    tweens::AnchoredPosition(*rect, rest, duration)
        .Delayed(delay)
        .Eased(Ease::OutCubic)
        .WhileActive(panel)
        .WhenKilled([slide, rest] {
            if (slide) {
                slide->SetAnchoredPosition(rest);
            }
        });
}

void PopIn(Transform& target, float delay, float duration, float fromScale) {
    Tween::KillAllOn(target);
    // Set at once, so the target waits out the delay at its small size.
    target.SetLocalScale(Vec3(fromScale));
    const Ref<Transform> scaled(&target);
    tweens::Scale(target, 1.0f, duration)
        .Delayed(delay)
        .Eased(Ease::OutBack)
        .WhileActive(target.Object())
        .WhenKilled([scaled] {
            if (scaled) {
                scaled->SetLocalScale(Vec3(1.0f));
            }
        });
}

void Punch(Transform& target, float strength, float duration) {
    Tween::KillAllOn(target);
    // Starts from exactly 1, so quick repeated bumps do not add up.
    target.SetLocalScale(Vec3(1.0f));
    const Ref<Transform> scaled(&target);
    tweens::PunchScale(target, strength, duration, 1, 0.6f).WhileActive(target.Object()).WhenKilled([scaled] {
        if (scaled) {
            scaled->SetLocalScale(Vec3(1.0f));
        }
    });
}

} // namespace tolvane::MenuMotion
