#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

#include <memory>
#include <string_view>

namespace tolvane {

class Camera;
class CanvasRect;
class FadeGroup;
class Label;
class ObjectTemplate;
class Transform;

/// Another player's name, floating over the car they drive or over their walking figure: a small world-space canvas
/// that follows its target at a fixed height, faces the camera, and fades and grows in when shown, out when hidden.
class PlayerNameplate final : public Component {
public:
    static constexpr float ReadableDistance = 9.0f; // m within which it keeps its own size
    static constexpr float MaxGrowth = 4.0f;
    static constexpr float HalfHeight = 0.2f; // m, of the plate at its own size
    Ref<Label> nameText;
    Ref<CanvasRect> canvasRoot;  // scaled in and out
    Ref<FadeGroup> canvasGroup;  // faded
    float animationSpeed = 6.0f; // of the fade value, a second of game time

    /// Faced when it is set and live; otherwise the scene's main camera.
    Ref<Camera> FacingCamera;

    void SetName(std::string_view playerName);
    void SetTarget(Ref<Transform> target, float heightOffset);
    void SnapToTarget();
    void SetVisible(bool visible);

    bool IsVisible() const { return _visible; }
    float Animation() const { return _animation; }

private:
    void OnCreate() override;
    void OnLateFrame() override;

    void CaptureBaseScale();
    void ApplyAnimation();
    void FollowAndFace();

    Ref<Transform> _target;
    float _heightOffset = 0.0f;
    bool _visible = false;
    float _animation = 0.0f;
    float _appliedAnimation = -1.0f;
    Vec3 _canvasBaseScale{1.0f};
    bool _baseScaleCaptured = false;
};

/// On a car's root: shows the name of the player who drives it over its roof, making the nameplate on first use.
class PlayerNameplateBehaviour final : public Component {
public:
    std::shared_ptr<ObjectTemplate> nameplateTemplate;
    float roofHeight = 0.0f; // m above the car's origin
    float clearance = 0.4f;  // m above the roof

    Ref<PlayerNameplate> Nameplate() const { return _nameplate; }

    /// Null when the template is missing.
    PlayerNameplate* Show(std::string_view playerName);
    void Hide();

private:
    Ref<PlayerNameplate> _nameplate;
};

} // namespace tolvane
