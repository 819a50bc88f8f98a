#pragma once

#include "engine/core/Event.h"
#include "engine/render/PropertyBlock.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tolvane {

class Drawable;
class FadeGroup;
class Material;
class ShrinkOnTrigger;
class TimerTextWidget;

/// What a pickup offers on top of its reward; the multiplier offer turns it into a timed ad offer.
struct GoldClaimRequest {
    int BaseReward = 0;
    int Multiplier = 1;
    int Bonus = 0; // the extra gold on offer
    float PopupSeconds = 0.0f;
    /// Pays the bonus that it is given; call it once the ad's reward is granted.
    std::function<void(int)> OnClaimed;
};

/// A coin that stands in the city. Driving through it while it is active pays `baseReward` and turns it passive for
/// `cooldownSeconds`; the pickup time is saved under `goldId`, so that the coin stays passive across loads and restarts
/// until its time is up.
///
/// Its object must stay active while the coin is passive: its countdown lives there. Cull it by draw distance or layer.
class Gold final : public Component {
public:
    static constexpr std::string_view CollectSfxName = "GoldCollect";

    std::string goldId; // set by the spawner; a coin without one saves nothing
    int baseReward = 1000;
    int claimMultiplier = 5;         // the claim offers baseReward x (claimMultiplier - 1) more
    float cooldownSeconds = 1800.0f; // whole seconds count
    float passiveAlpha = 0.5f;
    float rotationSpeed = 90.0f;        // degrees a second of game time; 0 stands still
    Ref<Transform> rotationTarget;      // else activeVisual, else the coin itself
    std::string vehicleTag = "Vehicle"; // of the root object that may take the coin
    Ref<SceneObject> activeVisual;
    Ref<SceneObject> passiveVisual;
    Ref<TimerTextWidget> timerWidget;
    Ref<SceneObject> timerBG;
    Ref<FadeGroup> timerCanvasGroup;
    float timerFadeDuration = 0.25f; // s, unscaled
    Ref<ShrinkOnTrigger> collectVfx;
    std::vector<Ref<Drawable>> coinRenderers; // dimmed while passive
    Ref<SceneObject> glowObject;
    Ref<SceneObject> particleIdle;

    /// Raised after each pickup, and only while someone listens.
    static inline StaticEvent<const GoldClaimRequest&> ClaimRequested;
    /// Raised on every pickup.
    static inline StaticEvent<> Collected;

    /// Adds the bonus to the saved gold and flushes the save.
    static void OnBonusClaimed(int bonus);
    /// baseReward x (claimMultiplier - 1), held at the limits of an int.
    int ClaimBonus() const;

    void SetGoldId(std::string id) { goldId = std::move(id); }
    void SetGoldIndex(int index) { _goldIndex = index; }
    int GoldIndex() const { return _goldIndex; }
    bool IsPassive() const { return _live.isPassive; }
    /// Unix seconds at which a passive coin comes back.
    std::int64_t ReactivateUnixSeconds() const { return _live.reactivateUnixSeconds; }

private:
    struct Dimmed {
        Ref<Drawable> renderer;
        std::shared_ptr<Material> shared; // from before dimming
        std::shared_ptr<Material> copy;
    };

    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;
    void OnTriggerEnter(Collider& other) override;

    void Collect();
    void RestoreFromSave();
    void EnterPassive(std::int64_t untilUnixSeconds, bool withParticles);
    void EnterActive();
    void StartCountdown(std::int64_t untilUnixSeconds);
    void StopCountdown();
    void OnTimerCompleted();
    void Spin();
    void Dim();
    void Undim();
    void KillFade();
    std::int64_t CooldownWholeSeconds() const;

    static const PropertyId& ColorId();

    struct Live {
        bool isPassive = false;
        std::int64_t reactivateUnixSeconds = 0;
        std::vector<Dimmed> dimmed;
        Tween fade; // of the timer canvas
        bool listensToTimer = false;
        bool restorePending = false; // a pooled coin that came back restores on its next frame
        bool started = false;
        float unspunDegrees = 0.0f; // turned while no camera could see it
    };
    // m from the coin's origin to the furthest part of what it draws, and what the camera moves after it spins
    static constexpr float SpinShownWithin = 10.0f;

    int _goldIndex = 0;
    Transient<Live> _live;
};

} // namespace tolvane
