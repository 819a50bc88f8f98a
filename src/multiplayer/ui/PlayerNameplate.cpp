/*
 * Keeps a name floating over a target transform. SetVisible records what is wanted, and
 * OnLateFrame moves the fade value towards it, writes it to the canvas and follows the target.
 * Once faded out, the object switches itself off until SetVisible turns it on again. A target has
 * to be set before the plate is made visible, which is the order the behaviour on the car keeps.
 */
#include "multiplayer/ui/PlayerNameplate.h"

#include "engine/canvas/CanvasRect.h"
#include "engine/canvas/FadeGroup.h"
#include "engine/canvas/Label.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace tolvane {

void PlayerNameplate::OnCreate() {
    // The base scale has to be read before ApplyAnimation shrinks the canvas, or the shrunken size
    // would count as full size.
    CaptureBaseScale();
    _animation = 0.0f;
    ApplyAnimation();
    Object().SetActive(false);
}

void PlayerNameplate::SetName(std::string_view playerName) {
    if (nameText) {
        nameText->SetText(playerName);
    }
}

void PlayerNameplate::SetTarget(Ref<Transform> target, float heightOffset) {
    _target = target;
    _heightOffset = heightOffset;
    SnapToTarget();
}

void PlayerNameplate::SnapToTarget() {
    if (_target) {
        FollowAndFace();
    }
}

void PlayerNameplate::SetVisible(bool visible) {
    _visible = visible;
    if (visible) {
        if (_target && !Object().IsActive()) {
            Object().SetActive(true);
            // Placed at once, so that it doesn't show where it was last switched off.
            SnapToTarget();
        }
    } else if (!Object().IsActive()) {
        _animation = 0.0f;
    }
}

void PlayerNameplate::OnLateFrame() {
    // A target that has gone counts as hidden, so the plate fades out where it stands.
    const float goal = _visible && _target ? 1.0f : 0.0f;
    // At speed 6 and a frame of 1/60 s the step is 0.1, so a full fade takes ten frames.
    const float step = animationSpeed * Time::Delta();
    _animation = _animation < goal ? std::min(goal, _animation + step) : std::max(goal, _animation - step);
    ApplyAnimation();
    if (goal == 0.0f && _animation <= 0.0f) {
        Object().SetActive(false);
        return;
    }
    if (_target) {
        FollowAndFace();
    }
}

void PlayerNameplate::CaptureBaseScale() {
    if (!_baseScaleCaptured && canvasRoot) {
        _canvasBaseScale = canvasRoot->GetTransform().LocalScale();
        _baseScaleCaptured = true;
    }
}

void PlayerNameplate::ApplyAnimation() {
    const float larger = std::max(std::abs(_animation), std::abs(_appliedAnimation));
    // Skips the canvas writes while the value stands still. The applied value starts at -1,
    // outside the fade's range, so the first call gets through.
    if (std::abs(_animation - _appliedAnimation) < std::max(1e-6f * larger, 1e-12f)) {
        return;
    }
    _appliedAnimation = _animation;
    if (canvasGroup) {
        canvasGroup->alpha = _animation;
    }
    if (canvasRoot) {
        // A quadratic ease-out: quick at first, settling into full size.
        const float t = _animation;
        // Halfway, at t = 0.5, the scale is already 1 - 0.25 = 0.75. The floor keeps it off zero,
        // which can't be inverted.
        const float s = std::max(1.0f - (1.0f - t) * (1.0f - t), 0.001f);
        canvasRoot->GetTransform().SetLocalScale(_canvasBaseScale * s);
    }
}

void PlayerNameplate::FollowAndFace() {
    Transform& own = GetTransform();
    const Vec3 position = _target->Position() + math::Up * _heightOffset;
    own.SetPosition(position);
    const Camera* camera = FacingCamera && FacingCamera->IsActiveAndEnabled() ? FacingCamera.Get() : Camera::Main();
    if (!camera) {
        return;
    }
    Vec3 away = position - camera->GetTransform().Position();
    // Beyond reading distance the plate grows with it, so that a name down the street can still be read; it rises by
    // what it grows, so that it never sinks into the roof.
    const float growth = std::clamp(glm::length(away) / ReadableDistance, 1.0f, MaxGrowth);
    own.SetLocalScale(Vec3(growth));
    // At 18 m the growth is 2 and the rise 0.2 m; from 36 m on they stay at 4 and 0.6 m.
    own.SetPosition(position + math::Up * (growth - 1.0f) * HalfHeight);
    away = own.Position() - camera->GetTransform().Position();
    // Within a centimetre of the camera there is no usable direction, so the last rotation stays.
    if (math::LengthSquared(away) > 1e-4f) {
        // Forward points away from the camera, so the text reads the right way round to it.
        own.SetRotation(math::LookRotation(away, math::Up));
    }
}

PlayerNameplate* PlayerNameplateBehaviour::Show(std::string_view playerName) {
    if (!_nameplate) {
        if (!nameplateTemplate) {
            Log::Error("[PlayerNameplateBehaviour] {}: nameplate template is not wired.", Object().Name());
            return nullptr;
        }
        _nameplate = Ref<PlayerNameplate>(&nameplateTemplate->Instantiate<PlayerNameplate>({.parent = &Object()}));
        // The height is read just here, when the plate is made; later changes to clearance or
        // roofHeight don't move it.
        _nameplate->SetTarget(Ref<Transform>(&GetTransform()), clearance + roofHeight);
    }
    _nameplate->SetName(playerName);
    _nameplate->SetVisible(true);
    return _nameplate.Get();
}

void PlayerNameplateBehaviour::Hide() {
    if (_nameplate) {
        _nameplate->SetVisible(false);
    }
}

} // namespace tolvane
