#pragma once

#include "engine/core/Transient.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PropertyBlock.h"
#include "engine/scene/Component.h"
#include "garage/customization/BodyFinish.h"
#include "garage/customization/VehicleCustomizationAspect.h"
#include "vehicles/behaviours/VehicleID.h"

#include <optional>
#include <string>
#include <vector>

namespace tolvane {

class Label;
class Material;
class MeshRenderer;
class ParticleSystem;
class SceneObject;
class Transform;
class Vexo_WheelCollider;

/// Shows a car's look: its saved selections on creation, and on request another value of one aspect without saving it
/// (the customization screen, other players' looks), until `RevertToSaved`. It draws only through per-renderer property
/// blocks, object activation, the brake discs' positions, smoke start colours, one neon material of its own and the
/// plate's texts, so that every car keeps sharing its materials. Every authored reference may be missing.
class VehicleCustomizationBehaviour final : public Component {
public:
    static constexpr float SmokePreviewEmitRate = 8.0f; // particles a second
    static constexpr float SmokePreviewBackSpeed = 2.0f;
    static constexpr float SmokePreviewUpSpeed = 0.4f;
    static constexpr float SmokePreviewSpinSpeed = 540.0f; // degrees a second
    static constexpr Color StockSmokeFallback{0.75f, 0.75f, 0.75f, 1.0f};

    struct PaintTarget {
        Ref<MeshRenderer> renderer;
        int materialIndex = 0;
    };

    struct WheelCustomization {
        Ref<Transform> wheelRoot;
        /// One per rim of the catalog, in its order: variant i shows selection value i + 1.
        std::vector<Ref<SceneObject>> rimVariants;
        std::vector<Ref<MeshRenderer>> rimVariantRenderers;
        Ref<Transform> brakeDiscGroup; // moved inwards by the rim's disc inset
        Vec3 brakeDiscBasePosition{0.0f};
        float brakeDiscOutwardSign = 1.0f;
        bool brakeDiscCaptured = false;
    };

    VehicleID vehicleID = VehicleID::None;
    std::vector<PaintTarget> bodyPaintTargets;
    std::vector<PaintTarget> glassTargets;
    std::vector<PaintTarget> caliperTargets;
    std::vector<Ref<Vexo_WheelCollider>> smokeWheelColliders;
    Ref<SceneObject> neonDecalsRoot; // shown only while a neon colour is chosen
    std::vector<Ref<MeshRenderer>> neonDecalRenderers;
    Ref<SceneObject> plateLongRoot;
    Ref<SceneObject> plateShortRoot;
    Ref<MeshRenderer> plateLongRenderer;
    Ref<MeshRenderer> plateShortRenderer;
    Ref<Label> plateLongText;
    Ref<Label> plateShortText;
    PlateType stockPlateType = PlateType::Long;
    std::vector<WheelCustomization> wheels;
    /// The rim variant of the stock look; below 0 the stock look leaves the rims as they were made.
    int defaultRimIndex = -1;

    VehicleID VehicleId() const { return vehicleID; }
    int DefaultRimIndex() const { return defaultRimIndex; }
    bool HasPlate() const { return plateLongRoot || plateShortRoot; }

    void PreviewBodyColor(int value);
    void PreviewBodyFinish(int finish);
    void PreviewDualColor(int value);
    void PreviewLivery(int value);
    void PreviewRim(int value);
    void PreviewRimColor(int value);
    void PreviewGlassColor(int value);
    void PreviewNeonColor(int value);
    void PreviewCaliperColor(int value);
    void PreviewSmokeColor(int value);
    void PreviewPlate(int value);
    /// A blank text shows each plate's own stock text.
    void PreviewPlateText(std::string_view text);
    void PreviewPlateTextColor(const Color& color);
    /// The plate's own text colours, as the car was made.
    void PreviewStockPlateTextColor() { ApplyPlateTextColors(std::nullopt); }
    /// Shows the saved look again, dropping every preview.
    void RevertToSaved() { ApplyFromSave(); }
    /// Tyre smoke behind the car and spinning rear wheels, for the garage; nothing on a car without smoke.
    void SetSmokePreviewPlaying(bool playing);
    bool IsSmokePreviewPlaying() const { return _smokePreviewPlaying; }

    /// The stock colour of an aspect, for its "Default" swatch.
    std::optional<Color> TryGetDefaultColor(VehicleCustomizationAspect aspect);
    /// The finish of the stock body material: Flat, Matte or Metallic.
    int DefaultBodyFinish();

    /// What is shown now, for tests and the network.
    int ShownValue(VehicleCustomizationAspect aspect) const;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void OnFrame() override;
    void OnLateFrame() override;

    void ApplyFromSave();
    void ApplyBodyPaint();
    void ApplyRimModel(int value);
    void ApplyRimColor(int value);
    void ApplyGlassColor(int value);
    void ApplyCaliperColor(int value);
    void ApplyNeonColor(int value);
    void ApplySmokeColor(int value);
    void ApplyPlate(int value);
    void ApplyPlateTextColors(const std::optional<Color>& color);
    bool CollectSmokeSystems();
    void CollectSpinWheels();
    /// The catalog's rim colour property, resolved once.
    PropertyId ColorProperty();
    std::optional<Color> StockRimColor();
    std::shared_ptr<Material> FirstMaterial(const std::vector<PaintTarget>& targets) const;

    int _curBody = 0;
    int _curRim = 0;
    int _curRimColor = 0;
    int _curGlass = 0;
    int _curNeon = 0;
    int _curFinish = 0;
    int _curDual = 0;
    int _curLivery = 0;
    int _curSmoke = 0;
    int _curCaliper = 0;
    int _curPlate = 0;
    Transient<std::shared_ptr<Material>> _neonMaterial;
    Transient<std::vector<Ref<ParticleSystem>>> _smokeSystems;
    Transient<std::vector<ColorRange>> _smokeStockColors;
    Transient<std::vector<bool>> _smokeSystemRear;
    bool _anySmokeSystemRear = false;
    bool _smokePreviewPlaying = false;
    float _smokePreviewEmitAccumulator = 0.0f;
    Transient<std::vector<Ref<Transform>>> _spinWheelModels;
    Transient<std::vector<Quat>> _spinBaseRotations;
    Transient<std::vector<float>> _spinSigns;
    float _spinAngle = 0.0f;
    int _defaultBodyFinish = -1;
    PropertyId _colorPropId;
    std::string _stockLongPlateText;
    std::string _stockShortPlateText;
    Color _stockLongPlateTextColor = Color::Clear;
    Color _stockShortPlateTextColor = Color::Clear;
};

} // namespace tolvane
