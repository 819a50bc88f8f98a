#pragma once

#include "engine/math/Math.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"

#include <vector>

namespace tolvane {

class Camera;
class Canvas;
class CanvasRect;

/// Pulls the particles of a pickup burst, once they are old enough, towards the HUD's gold counter, and carries them
/// along with the car so that the burst doesn't fall behind. Without a counter they fly to a corner of the screen.
///
/// It finds the city's camera, the player's car and the counter by itself, at its start and in any frame in which the
/// camera or the car is missing; without a camera it leaves the particles alone.
class ParticlesToCoin final : public Component {
public:
    enum class TargetMode { Coin3D, CoinUI_Overlay, CoinUI_Camera, ScreenCornerFallback };

    Ref<Camera> cam; // the city's vehicle camera when empty
    Ref<Canvas> coinCanvas;
    Ref<Transform> car; // the player's car when empty
    TargetMode targetMode = TargetMode::CoinUI_Overlay;
    Ref<Transform> coin3D;
    Ref<CanvasRect> coinUI;          // the HUD's gold counter when empty
    Vec2 screenCorner{0.92f, 0.92f}; // viewport point of the fallback target
    float targetDepth = 5.0f;        // m from the camera, for targets on the screen
    float pullDelay = 1.1f;          // s of a particle's age
    float delayVariation = 0.35f;    // s
    float arriveDistance = 0.1f;     // m
    float pullStrength = 25.0f;      // m/s
    float strengthVariation = 0.4f;  // share of pullStrength either way
    float pullSharpness = 12.0f;     // 1/s
    bool followCar = true;

    /// Where the particles fly this frame, in the world; none without a camera where one is needed.
    std::optional<Vec3> Target() const;

private:
    struct Live {
        Ref<ParticleSystem> system;
        Vec3 lastCarPos;
        bool hasLastCarPos = false;
    };

    void OnStart() override;
    void OnLateFrame() override;

    void ResolveReferences();
    Vec3 CarMovement();
    void Pull(Particle& particle, const Vec3& target) const;
    Vec3 OnScreen(Vec2 screenPoint) const;

    Transient<Live> _live;
};

} // namespace tolvane
