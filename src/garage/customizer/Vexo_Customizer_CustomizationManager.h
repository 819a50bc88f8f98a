#pragma once

#include "engine/async/Task.h"
#include "engine/math/Color.h"
#include "garage/customizer/Vexo_Customizer.h"

#include <memory>
#include <vector>

namespace tolvane {

class ParticleSystem;
class Vexo_Light;

/// The package customizer's set-up of a car: suspension travel, springs, dampers and ride height per axle, cambers,
/// the headlights' colour and the tyre smoke's. It keeps the car's stock set-up, taken once, and the current one, which
/// it shares with the loadout once it has applied it. Every setter applies, stores, and records and saves.
///
/// A target value t is the share of travel that the spring holds up: the physics wheel rests at 1 - t. Values taken
/// from the car are turned the same way, so that applying what was taken leaves the car as it was.
class Vexo_Customizer_CustomizationManager final : public Vexo_Customizer_Component {
public:
    static constexpr float SmokeAlpha = 0.2f;

    std::shared_ptr<Vexo_CustomizationData> customizationData = std::make_shared<Vexo_CustomizationData>();
    std::shared_ptr<Vexo_CustomizationData> customizationDataDefault = std::make_shared<Vexo_CustomizationData>();

    /// Applies the loadout's set-up at the end of this frame, after the other managers.
    void Initialize();
    /// The stock set-up.
    void Restore();
    /// Mends a dented body, when the car takes damage.
    void Repair();

    void SetHeadlightsColor(const Color& color);
    void SetSmokeColor(const Color& color);
    void SetFrontCambers(float degrees);
    void SetRearCambers(float degrees);
    void SetFrontSuspensionsTargetPos(float target);
    void SetRearSuspensionsTargetPos(float target);
    void SetAllSuspensionsTargetPos(float target);
    void SetFrontSuspensionsDistances(float metres);
    void SetRearSuspensionsDistances(float metres);
    void SetFrontSuspensionsSpringForce(float spring);
    void SetRearSuspensionsSpringForce(float spring);
    void SetFrontSuspensionsSpringDamper(float damper);
    void SetRearSuspensionsSpringDamper(float damper);

private:
    enum class Capture { Averaged, LastWheel };

    Task<> InitializeAtEndOfFrame();
    void TakeFromCar(Vexo_CustomizationData& record, Capture capture) const;
    void Apply(const Vexo_CustomizationData& record);

    std::vector<Ref<ParticleSystem>> _cachedSmokeParticles;
    bool _smokeCached = false;
    std::vector<Ref<Vexo_Light>> _cachedHeadlights;
};

} // namespace tolvane
