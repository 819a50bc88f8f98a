#pragma once

#include "engine/render/Light.h"
#include "vehicles/physics/Vexo_Core.h"
#include "vehicles/physics/Vexo_Emission.h"

namespace tolvane {

class Camera;
class LensFlare;
class SoundSource;
class Trail;

/// One lamp of a car. It drives the `Light` of its object from the car's switches and pedals, and with it a lens flare,
/// a trail and glowing materials. The light's authored intensity is how bright it is when lit. It keeps working while
/// the controller is disabled, as on other players' cars.
class Vexo_Light final : public Vexo_Core {
public:
    enum class LightType {
        HeadLight,
        BrakeLight,
        ReverseLight,
        Indicator, // on the side of the car on which it sits
        ParkLight,
        HighBeamHeadLight,
        External, // left as it is
        Interior,
    };

    LightType lightType = LightType::HeadLight;
    float inertia = 1.0f; // higher fades faster
    float flareBrightness = 1.5f;
    int refreshRate = 30; // flare updates a second
    LightMode renderMode = LightMode::Automatic;
    bool overrideRenderMode = false; // keep `renderMode` instead of following the settings

    std::vector<Vexo_Emission> emission;
    bool useEmissionTexture = false; // drive `emission`

    float strength = 100.0f;
    bool isBreakable = true;
    int breakPoint = 35; // it breaks at or below this strength
    bool broken = false;

    // Found at creation
    float defaultIntensity = 1.0f;
    float orgStrength = 100.0f;
    float finalFlareBrightness = 0.0f;
    Ref<tolvane::LensFlare> lensFlare;
    Ref<Trail> trail;
    Ref<SoundSource> indicatorSound; // shared by the car's indicators
    bool parkLightFound = false;
    bool highBeamLightFound = false;

    /// Throws when the object has no `Light`.
    Light& LightSource();

    void Initialize();
    /// Fades towards an intensity; below 0.05 the lamp goes out at once.
    void Lighting(float intensity);
    void Lighting(float intensity, float range, float spotAngle);
    void Indicators();
    void LensFlare();
    void TrailRenderer();
    void HandleMainCameraChanged(Camera& camera);

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override;
    void OnDisable() override;
    void OnDestroy() override;

    void ChooseRenderMode();
    void FindIndicatorSound(Vexo_CarControllerV4& car);
    void FollowSwitches(const Vexo_CarControllerV4& car);
    void HeadLight(const Vexo_CarControllerV4& car);
    void BlinkIndicator(Vexo_CarControllerV4& car);
    float LitIf(bool on) const { return on ? defaultIntensity : 0.0f; }

    Ref<Light> _lightSource;
    Ref<Camera> _camera;
    float _refreshTimer = 0.0f;
    bool _initialized = false;
};

} // namespace tolvane
