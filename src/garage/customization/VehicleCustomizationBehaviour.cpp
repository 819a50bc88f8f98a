/*
 * Turns selection numbers into what a car shows, going through the catalog for each colour, rim,
 * livery and plate. The saved look and the previews share the same Apply methods: a preview
 * updates the stored selection and reapplies what depends on it, while reverting reads the
 * selections back from the save. Body paint, rims, glass, calipers and plate textures are
 * overridden with property blocks, so clearing a block brings the stock look back without a
 * remembered value. Plate texts, brake discs, smoke colours and spinning wheels are changed
 * directly, so their stock state has to be captured before the first write. The smoke preview runs
 * separately, emitting particles in OnFrame and turning the wheels in OnLateFrame.
 */
#include "garage/customization/VehicleCustomizationBehaviour.h"

#include "engine/canvas/Label.h"
#include "engine/core/Strings.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "garage/customization/VehicleCustomizationCatalog.h"
#include "shell/save/SaveManager.h"
#include "vehicles/physics/Vexo_WheelCollider.h"

#include <cmath>

namespace tolvane {
namespace {

// Shader properties are looked up by these exact strings, so the uneven spelling (_Color_1 beside
// _Color3, _metallicColor in lower case) has to stay as it is.
const PropertyId BodyColor1Id("_Color_1");
const PropertyId BodyColor2Id("_Color_2");
const PropertyId BodyColor3Id("_Color3");
const PropertyId FlatColorId("_FlatColor");
const PropertyId MatteColorId("_MatteColor");
const PropertyId MetallicColorId("_metallicColor");
const PropertyId LiveryId("_Livery");
const PropertyId LiveryTextureId("_LiveryTexture");
const PropertyId RimBaseColorAltId("_BASE_COLOR");
const PropertyId BaseColorId("_BaseColor");
const PropertyId NeonColorId("_Color");
const PropertyId BaseMapId("_BaseMap");

// Compared with starts_with, so a suffix after this text still matches. Wheel particles with other
// names are neither recoloured nor played by the preview.
constexpr std::string_view SmokePrefix = "Vexo_WheelSlipAsphalt";

/// Filled before each write; every write copies it into one renderer.
PropertyBlock& ColorBlock() {
    // One block serves every car and every aspect, so it still holds the previous caller's
    // properties. Clear it before filling it, and finish writing before another method fills it.
    static PropertyBlock block;
    return block;
}
/// Always empty: it gives a renderer its materials' own values back.
const PropertyBlock& ClearBlock() {
    static const PropertyBlock block;
    return block;
}

void Write(const VehicleCustomizationBehaviour::PaintTarget& target, const PropertyBlock& block) {
    if (target.renderer) {
        target.renderer->SetProperties(block, target.materialIndex);
    }
}

// Skips the call when the object is already in the wanted state, so reapplying the same look does
// not toggle anything.
void SetActiveIfChanged(const Ref<SceneObject>& object, bool active) {
    if (object && object->IsActive() != active) {
        object->SetActive(active);
    }
}

std::shared_ptr<const VehicleCustomizationCatalog> Catalog() {
    return VehicleCustomizationCatalog::Instance();
}

// An empty result is what the Apply methods take as "show the stock look"; a missing catalog gives
// the same result as a value without a colour.
std::optional<Color> CatalogColor(VehicleCustomizationAspect aspect, int value) {
    const auto catalog = Catalog();
    return catalog ? catalog->TryGetColor(aspect, value) : std::nullopt;
}

std::optional<Color> ReadColor(const Material* material, PropertyId id) {
    if (!material) {
        return std::nullopt;
    }
    const std::optional<Color> color = material->GetColor(id);
    return color ? std::optional(color->WithAlpha(1.0f)) : std::nullopt;
}

// Scales without clamping, so a channel may go above 1, and leaves alpha alone.
Color Rgb(const Color& color, float factor) {
    return {color.r * factor, color.g * factor, color.b * factor, color.a};
}

} // namespace

// The order matters: ApplyFromSave at the end overwrites the plate texts, their colours and the
// disc positions, so the stock values must be read before it runs.
void VehicleCustomizationBehaviour::OnCreate() {
    if (plateLongText) {
        _stockLongPlateText = plateLongText->Text();
        _stockLongPlateTextColor = plateLongText->color;
    }
    if (plateShortText) {
        _stockShortPlateText = plateShortText->Text();
        _stockShortPlateTextColor = plateShortText->color;
    }
    const Vec3 root = GetTransform().Position();
    for (WheelCustomization& wheel : wheels) {
        // A wheel skipped here keeps brakeDiscCaptured false, and ApplyRimModel then leaves its
        // disc where it is.
        if (!wheel.brakeDiscGroup || !wheel.brakeDiscGroup->Parent()) {
            continue;
        }
        const Transform& parent = *wheel.brakeDiscGroup->Parent();
        wheel.brakeDiscBasePosition = wheel.brakeDiscGroup->LocalPosition();
        // Tells whether the parent's right axis points away from the car's centre (1) or towards
        // it (-1). Left and right wheels can have opposite axes, and with this sign the same inset
        // moves both discs inwards.
        wheel.brakeDiscOutwardSign = glm::dot(parent.Right(), parent.Position() - root) < 0.0f ? -1.0f : 1.0f;
        wheel.brakeDiscCaptured = true;
    }
    ApplyFromSave();
}

void VehicleCustomizationBehaviour::OnStart() {
    // CollectSmokeSystems searches again as long as it has found nothing, so this second pass
    // colours smoke systems that could not be found during OnCreate. If they were found then, it
    // only writes the same colours again.
    ApplySmokeColor(_curSmoke);
}

void VehicleCustomizationBehaviour::OnDestroy() {
    _neonMaterial.reset();
}

// Reads the stored selections, not the renderers, so it reports a value even when the car has no
// part to show it on. Aspects without a stored selection, such as the plate text, give 0.
int VehicleCustomizationBehaviour::ShownValue(VehicleCustomizationAspect aspect) const {
    using enum VehicleCustomizationAspect;
    switch (aspect) {
    case BodyColor:
        return _curBody;
    case Rim:
        return _curRim;
    case RimColor:
        return _curRimColor;
    case GlassColor:
        return _curGlass;
    case NeonColor:
        return _curNeon;
    case Plate:
        return _curPlate;
    case BodyFinish:
        return _curFinish;
    case DualColor:
        return _curDual;
    case Livery:
        return _curLivery;
    case CaliperColor:
        return _curCaliper;
    case SmokeColor:
        return _curSmoke;
    default:
        return 0;
    }
}

// Colour, finish, dual colour and livery all end in the same property block, so each of their
// previews stores its one value and rebuilds the whole paint from all four.
void VehicleCustomizationBehaviour::PreviewBodyColor(int value) {
    _curBody = value;
    ApplyBodyPaint();
}

void VehicleCustomizationBehaviour::PreviewBodyFinish(int finish) {
    _curFinish = finish;
    ApplyBodyPaint();
}

void VehicleCustomizationBehaviour::PreviewDualColor(int value) {
    _curDual = value;
    ApplyBodyPaint();
}

void VehicleCustomizationBehaviour::PreviewLivery(int value) {
    _curLivery = value;
    ApplyBodyPaint();
}

void VehicleCustomizationBehaviour::PreviewRim(int value) {
    _curRim = value;
    // The model comes first, then the colour: each rim variant has its own renderer, so the newly
    // shown one has not received the chosen rim colour yet. ApplyRimColor finds that renderer
    // through _curRim, which must already be set.
    ApplyRimModel(value);
    ApplyRimColor(_curRimColor);
}

void VehicleCustomizationBehaviour::PreviewRimColor(int value) {
    _curRimColor = value;
    ApplyRimColor(value);
}

void VehicleCustomizationBehaviour::PreviewGlassColor(int value) {
    _curGlass = value;
    ApplyGlassColor(value);
}

void VehicleCustomizationBehaviour::PreviewNeonColor(int value) {
    _curNeon = value;
    ApplyNeonColor(value);
}

void VehicleCustomizationBehaviour::PreviewCaliperColor(int value) {
    // ApplyCaliperColor stores the selection itself, as ApplyPlate does, so there is nothing to
    // set here.
    ApplyCaliperColor(value);
}

void VehicleCustomizationBehaviour::PreviewSmokeColor(int value) {
    _curSmoke = value;
    ApplySmokeColor(value);
}

void VehicleCustomizationBehaviour::PreviewPlate(int value) {
    ApplyPlate(value);
}

void VehicleCustomizationBehaviour::PreviewPlateText(std::string_view text) {
    // Trimming only decides whether the text counts as blank; a text with visible characters is
    // shown with its spaces.
    const bool blank = strings::Trim(text).empty();
    if (plateLongText) {
        plateLongText->SetText(blank ? std::string_view(_stockLongPlateText) : text);
    }
    if (plateShortText) {
        plateShortText->SetText(blank ? std::string_view(_stockShortPlateText) : text);
    }
}

void VehicleCustomizationBehaviour::PreviewPlateTextColor(const Color& color) {
    ApplyPlateTextColors(color);
}

void VehicleCustomizationBehaviour::ApplyFromSave() {
    using enum VehicleCustomizationAspect;
    const VehicleID id = vehicleID;
    // The selections are loaded before anything is applied, because the body paint reads four of
    // them at once and the rim colour depends on the rim.
    _curBody = SaveManager::GetSelectedCustomization(id, BodyColor);
    _curRim = SaveManager::GetSelectedCustomization(id, Rim);
    _curRimColor = SaveManager::GetSelectedCustomization(id, RimColor);
    _curGlass = SaveManager::GetSelectedCustomization(id, GlassColor);
    _curNeon = SaveManager::GetSelectedCustomization(id, NeonColor);
    _curFinish = SaveManager::GetSelectedCustomization(id, BodyFinish);
    _curDual = SaveManager::GetSelectedCustomization(id, DualColor);
    _curLivery = SaveManager::GetSelectedCustomization(id, Livery);
    ApplyBodyPaint();
    ApplyRimModel(_curRim);
    ApplyRimColor(_curRimColor);
    ApplyGlassColor(_curGlass);
    ApplyNeonColor(_curNeon);
    ApplyCaliperColor(SaveManager::GetSelectedCustomization(id, CaliperColor));
    _curSmoke = SaveManager::GetSelectedCustomization(id, SmokeColor);
    ApplySmokeColor(_curSmoke);
    if (HasPlate()) {
        ApplyPlate(SaveManager::GetSelectedCustomization(id, Plate));
        const std::string text = SaveManager::GetPlateText(id);
        if (plateLongText) {
            plateLongText->SetText(text);
        }
        if (plateShortText) {
            plateShortText->SetText(text);
        }
        // Without a saved colour this passes an empty optional, which gives each label its own
        // stock colour.
        ApplyPlateTextColors(SaveManager::TryGetPlateTextColor(id));
    }
}

// Resolves the finish first, then either clears the overrides or writes one block to all body
// targets. A finish can be shown without a body colour: the block then carries only the finish
// switches, and the colours stay those of the material.
void VehicleCustomizationBehaviour::ApplyBodyPaint() {
    if (bodyPaintTargets.empty()) {
        return;
    }
    const auto catalog = Catalog();
    int finish = _curFinish;
    const DualColorPreset* dual = nullptr;
    std::shared_ptr<Texture> livery;
    bool isDual = false;
    if (finish == static_cast<int>(BodyFinish::DualColor)) {
        isDual = true;
        // A missing preset leaves dual null while isDual stays true, so the paint keeps the flat
        // switch and falls back to the single body colour below.
        dual = catalog ? catalog->DualColorFor(_curDual) : nullptr;
    }
    if (finish == static_cast<int>(BodyFinish::Livery)) {
        const LiveryPreset* preset = catalog ? catalog->LiveryFor(_curLivery) : nullptr;
        livery = preset ? preset->ShownTexture() : nullptr;
        // A livery without a texture is treated as no finish, so the shader is never switched to a
        // livery with nothing to draw. If there is no body colour either, the stock paint returns
        // through the clearing branch.
        finish = livery ? static_cast<int>(BodyFinish::Livery) : static_cast<int>(BodyFinish::None);
    }
    const std::optional<Color> color =
        catalog ? catalog->TryGetColor(VehicleCustomizationAspect::BodyColor, _curBody) : std::nullopt;
    // Nothing is overridden in this case. Writing zeros to the switches instead would turn off a
    // matte or metallic finish that the stock material has.
    if (!color && finish == static_cast<int>(BodyFinish::None)) {
        for (const PaintTarget& target : bodyPaintTargets) {
            Write(target, ClearBlock());
        }
        return;
    }
    PropertyBlock& block = ColorBlock();
    block.Clear();
    // All four switches are written each time, so that one set in the stock material cannot stay
    // on beside the chosen finish. Dual colour has no switch of its own here and uses the flat
    // one.
    block.SetFloat(FlatColorId, finish == static_cast<int>(BodyFinish::Flat) || isDual ? 1.0f : 0.0f);
    block.SetFloat(MatteColorId, finish == static_cast<int>(BodyFinish::Matte) ? 1.0f : 0.0f);
    block.SetFloat(MetallicColorId, finish == static_cast<int>(BodyFinish::Metallic) ? 1.0f : 0.0f);
    block.SetFloat(LiveryId, finish == static_cast<int>(BodyFinish::Livery) ? 1.0f : 0.0f);
    if (finish == static_cast<int>(BodyFinish::Livery)) {
        block.SetTexture(LiveryTextureId, livery);
    } else if (isDual && dual) {
        block.SetColor(BodyColor1Id, dual->color1);
        block.SetColor(BodyColor2Id, dual->color2);
        block.SetColor(BodyColor3Id, dual->color3);
    } else if (color) {
        // The second and third paint colours are derived from the chosen one. With multipliers
        // 0.55 and 4, a channel of 0.2 becomes 0.11 in the shade and 0.8 in the highlight; a
        // channel of 0.5 gives a highlight of 2, which is not clamped.
        const float shade = catalog ? catalog->BodyShadeMultiplier() : 0.55f;
        const float highlight = catalog ? catalog->BodyHighlightMultiplier() : 4.0f;
        block.SetColor(BodyColor1Id, *color);
        block.SetColor(BodyColor2Id, Rgb(*color, shade));
        block.SetColor(BodyColor3Id, Rgb(*color, highlight));
    }
    for (const PaintTarget& target : bodyPaintTargets) {
        Write(target, block);
    }
}

void VehicleCustomizationBehaviour::ApplyRimModel(int value) {
    if (wheels.empty()) {
        return;
    }
    // Selections count from 1 and variants from 0: value 3 shows variant 2, and value 0 shows the
    // default variant. A negative default returns below before any rim or disc is touched.
    const int index = value > 0 ? value - 1 : defaultRimIndex;
    if (index < 0) {
        return;
    }
    for (WheelCustomization& wheel : wheels) {
        for (std::size_t variant = 0; variant < wheel.rimVariants.size(); ++variant) {
            SetActiveIfChanged(wheel.rimVariants[variant], std::cmp_equal(variant, index));
        }
    }
    const auto catalog = Catalog();
    // A rim index past the end of the catalog's list gets no inset, which puts the disc back at
    // its base position.
    const float inset = catalog && index < std::ssize(catalog->Rims())
                            ? catalog->Rims()[static_cast<std::size_t>(index)].discInset
                            : 0.0f;
    for (WheelCustomization& wheel : wheels) {
        if (wheel.brakeDiscCaptured && wheel.brakeDiscGroup) {
            const Vec3 base = wheel.brakeDiscBasePosition;
            // Measured from the captured base, not from the current position, so changing rims
            // repeatedly does not add the insets up. With base.x 0 and inset 0.02, the disc goes
            // to -0.02 for sign 1 and to 0.02 for sign -1.
            wheel.brakeDiscGroup->SetLocalPosition({base.x - inset * wheel.brakeDiscOutwardSign, base.y, base.z});
        }
    }
}

// Colours only the variant that _curRim selects, so it has to run again whenever the rim changes.
void VehicleCustomizationBehaviour::ApplyRimColor(int value) {
    if (wheels.empty()) {
        return;
    }
    const PropertyId property = ColorProperty();
    const std::optional<Color> color = CatalogColor(VehicleCustomizationAspect::RimColor, value);
    const int index = _curRim > 0 ? _curRim - 1 : defaultRimIndex;
    for (const WheelCustomization& wheel : wheels) {
        if (index < 0 || index >= std::ssize(wheel.rimVariantRenderers)) {
            continue;
        }
        const Ref<MeshRenderer>& renderer = wheel.rimVariantRenderers[static_cast<std::size_t>(index)];
        if (!renderer) {
            continue;
        }
        if (color) {
            PropertyBlock& block = ColorBlock();
            block.Clear();
            block.SetColor(property, *color);
            // The colour goes out under both names, the catalog's property and this alternative,
            // so a rim material that uses either one is tinted. StockRimColor reads the same two.
            block.SetColor(RimBaseColorAltId, *color);
            renderer->SetProperties(block);
        } else {
            renderer->SetProperties(ClearBlock());
        }
    }
}

void VehicleCustomizationBehaviour::ApplyGlassColor(int value) {
    const std::optional<Color> color = CatalogColor(VehicleCustomizationAspect::GlassColor, value);
    for (const PaintTarget& target : glassTargets) {
        if (!target.renderer) {
            continue;
        }
        if (!color) {
            Write(target, ClearBlock());
            continue;
        }
        Color tint = *color;
        // The alpha is read for each target from its shared material, which the property blocks do
        // not alter, so repeated tints do not drift. Windows of differing transparency each keep
        // their own; for example, a catalog colour with alpha 1 on glass of 0.3 is written with
        // 0.3.
        if (const auto material = target.renderer->SharedMaterial(target.materialIndex)) {
            if (const std::optional<Color> own = material->GetColor(BaseColorId)) {
                tint.a = own->a; // tinted glass keeps its transparency
            }
        }
        PropertyBlock& block = ColorBlock();
        block.Clear();
        block.SetColor(BaseColorId, tint);
        Write(target, block);
    }
}

void VehicleCustomizationBehaviour::ApplyCaliperColor(int value) {
    _curCaliper = value;
    const std::optional<Color> color = CatalogColor(VehicleCustomizationAspect::CaliperColor, value);
    // The block is filled once before the loop because every caliper gets the same colour, unlike
    // glass, where the alpha depends on the target.
    PropertyBlock& block = ColorBlock();
    block.Clear();
    if (color) {
        block.SetColor(BaseColorId, *color);
    }
    for (const PaintTarget& target : caliperTargets) {
        Write(target, color ? block : ClearBlock());
    }
}

void VehicleCustomizationBehaviour::ApplyNeonColor(int value) {
    if (!neonDecalsRoot) {
        return;
    }
    const std::optional<Color> color = CatalogColor(VehicleCustomizationAspect::NeonColor, value);
    // Without a colour the decals are hidden rather than cleared, so the neon material may keep
    // its last colour until another is chosen.
    SetActiveIfChanged(neonDecalsRoot, color.has_value());
    if (!color) {
        return;
    }
    // Runs until a material is found: the first renderer present supplies its own material, and
    // the others are pointed at that same one. A single SetColor then recolours all decals of this
    // car, without touching the neon of other cars.
    if (!_neonMaterial) {
        for (const Ref<MeshRenderer>& renderer : neonDecalRenderers) {
            if (!renderer) {
                continue;
            }
            if (!_neonMaterial) {
                _neonMaterial = renderer->OwnMaterial();
            } else {
                renderer->materials.assign(1, _neonMaterial);
            }
        }
        if (!_neonMaterial) {
            return;
        }
    }
    const auto catalog = Catalog();
    const float intensity = catalog ? catalog->NeonIntensity() : 1.0f;
    // Intensity scales red, green and blue but not alpha: at intensity 3, a channel of 0.5 becomes
    // 1.5, brighter than plain white, while the decal's opacity stays the same.
    _neonMaterial->SetColor(NeonColorId, {color->r * intensity, color->g * intensity, color->b * intensity, color->a});
}

// Fills three lists in step, so one index gives a system, its stock colour and whether it is at
// the rear. It must run before any start colour is written, since the first successful pass
// records the stock colours, and later calls return early to keep them.
bool VehicleCustomizationBehaviour::CollectSmokeSystems() {
    if (!_smokeSystems.empty()) {
        return true;
    }
    const Transform& root = GetTransform();
    for (const Ref<Vexo_WheelCollider>& wheel : smokeWheelColliders) {
        if (!wheel) {
            continue;
        }
        // In the car's own space negative z is behind its origin, whichever way the car faces in
        // the world.
        const bool rear = root.InverseTransformPoint(wheel->GetTransform().Position()).z < 0.0f;
        for (const Ref<ParticleSystem>& system : wheel->allWheelParticles) {
            if (system && system->Name().starts_with(SmokePrefix)) {
                _smokeSystems.push_back(system);
                _smokeStockColors.push_back(system->startColor);
                _smokeSystemRear.push_back(rear);
                _anySmokeSystemRear = _anySmokeSystemRear || rear;
            }
        }
    }
    return !_smokeSystems.empty();
}

void VehicleCustomizationBehaviour::ApplySmokeColor(int value) {
    if (!CollectSmokeSystems()) {
        return;
    }
    const std::optional<Color> color = CatalogColor(VehicleCustomizationAspect::SmokeColor, value);
    for (std::size_t index = 0; index < _smokeSystems.size(); ++index) {
        const Ref<ParticleSystem>& system = _smokeSystems[index];
        if (!system) {
            continue;
        }
        const ColorRange& stock = _smokeStockColors[index];
        if (!color) {
            // The whole stock range goes back, including its mode, not just its colours.
            system->startColor = stock;
            continue;
        }
        const float highAlpha = stock.max.a;
        // A stock range with two colours keeps both of its alphas; in any other mode the upper
        // alpha serves for both ends. Smoke is thus recoloured but stays as dense as it was made.
        const float lowAlpha = stock.mode == ColorRange::Mode::TwoColors ? stock.min.a : highAlpha;
        // The range runs from 70 percent of the colour to the full colour, so particles vary in
        // brightness: a channel of 1.0 spans 0.7 to 1.0.
        system->startColor = ColorRange(Color(color->r * 0.7f, color->g * 0.7f, color->b * 0.7f, lowAlpha),
                                        Color(color->r, color->g, color->b, highAlpha));
    }
}

void VehicleCustomizationBehaviour::ApplyPlate(int value) {
    // Stored before the plate check, so ShownValue reports the selection even on a car without a
    // plate.
    _curPlate = value;
    if (!HasPlate()) {
        return;
    }
    const auto catalog = Catalog();
    const PlatePreset* preset = catalog ? catalog->PlateFor(value) : nullptr;
    // Without a preset the car's own plate type decides which root is shown, so going back to
    // value 0 also undoes a change between long and short.
    const PlateType type = preset ? preset->plateType : stockPlateType;
    SetActiveIfChanged(plateLongRoot, type == PlateType::Long);
    SetActiveIfChanged(plateShortRoot, type == PlateType::Short);
    const Ref<MeshRenderer>& shown = type == PlateType::Long ? plateLongRenderer : plateShortRenderer;
    const Ref<MeshRenderer>& other = type == PlateType::Long ? plateShortRenderer : plateLongRenderer;
    if (shown) {
        if (preset && preset->texture) {
            PropertyBlock& block = ColorBlock();
            block.Clear();
            block.SetTexture(BaseMapId, preset->texture);
            shown->SetProperties(block);
        } else {
            shown->SetProperties(ClearBlock());
        }
    }
    if (other) {
        // The hidden plate loses its override too, so a texture from an earlier preset does not
        // reappear when that plate is shown again.
        other->SetProperties(ClearBlock());
    }
}

void VehicleCustomizationBehaviour::ApplyPlateTextColors(const std::optional<Color>& color) {
    if (plateLongText) {
        plateLongText->color = color.value_or(_stockLongPlateTextColor);
    }
    if (plateShortText) {
        plateShortText->color = color.value_or(_stockShortPlateTextColor);
    }
}

// Records the rear wheel models with their resting rotations, once. It has to run before the
// preview turns them, because these rotations are both the base for spinning and the pose restored
// at the end.
void VehicleCustomizationBehaviour::CollectSpinWheels() {
    if (!_spinWheelModels.empty()) {
        return;
    }
    const Transform& root = GetTransform();
    for (const Ref<Vexo_WheelCollider>& wheel : smokeWheelColliders) {
        if (!wheel || !wheel->wheelModel) {
            continue;
        }
        const Transform& model = *wheel->wheelModel;
        if (root.InverseTransformPoint(model.Position()).z >= 0.0f) {
            continue;
        }
        _spinWheelModels.push_back(wheel->wheelModel);
        _spinBaseRotations.push_back(model.LocalRotation());
        // A model whose right axis points against the car's would turn backwards with the same
        // angle, so its angle is negated.
        _spinSigns.push_back(glm::dot(model.Right(), root.Right()) < 0.0f ? -1.0f : 1.0f);
    }
}

void VehicleCustomizationBehaviour::SetSmokePreviewPlaying(bool playing) {
    // On a car without smoke systems this returns before the flag is set, so IsSmokePreviewPlaying
    // stays false and the wheels do not spin either.
    if (!CollectSmokeSystems()) {
        return;
    }
    if (playing) {
        CollectSpinWheels();
    }
    _smokePreviewPlaying = playing;
    // Dropping the leftover fraction and the angle makes every preview start from the same state,
    // with the wheels in their resting pose.
    _smokePreviewEmitAccumulator = 0.0f;
    _spinAngle = 0.0f;
    for (const Ref<ParticleSystem>& system : _smokeSystems) {
        if (!system) {
            continue;
        }
        if (playing) {
            system->Play();
        } else {
            system->Stop(ParticleSystem::Ending::Clear);
        }
    }
    // OnLateFrame stops writing once the flag is false, so the wheels would stay at their last
    // angle if they were not turned back here.
    if (!playing) {
        for (std::size_t index = 0; index < _spinWheelModels.size(); ++index) {
            if (_spinWheelModels[index]) {
                _spinWheelModels[index]->SetLocalRotation(_spinBaseRotations[index]);
            }
        }
    }
}

void VehicleCustomizationBehaviour::OnFrame() {
    if (!_smokePreviewPlaying) {
        return;
    }
    // The accumulator carries fractions of a particle between frames. At 60 frames a second, 8
    // particles a second add about 0.13 per frame; after eight frames the sum is about 1.07, one
    // particle is emitted and 0.07 is kept. Truncating each frame's share separately would emit
    // nothing at all.
    _smokePreviewEmitAccumulator += Time::Delta() * SmokePreviewEmitRate;
    const int count = static_cast<int>(_smokePreviewEmitAccumulator);
    if (count <= 0) {
        return;
    }
    _smokePreviewEmitAccumulator -= static_cast<float>(count);
    const Vec3 velocity = math::Up * SmokePreviewUpSpeed - GetTransform().Forward() * SmokePreviewBackSpeed;
    for (std::size_t index = 0; index < _smokeSystems.size(); ++index) {
        // Only rear systems emit, unless the car has none at the rear, in which case all of them
        // do. Each system emits the full count, so the rate applies per system.
        if (_smokeSystems[index] && (_smokeSystemRear[index] || !_anySmokeSystemRear)) {
            _smokeSystems[index]->Emit(count, velocity);
        }
    }
}

void VehicleCustomizationBehaviour::OnLateFrame() {
    if (!_smokePreviewPlaying || _spinWheelModels.empty()) {
        return;
    }
    // The remainder keeps the angle below a full turn, so it does not lose precision in a long
    // preview. At 540 degrees a second and 60 frames a second, a wheel turns 9 degrees per frame.
    _spinAngle = std::fmod(_spinAngle + Time::Delta() * SmokePreviewSpinSpeed, 360.0f);
    for (std::size_t index = 0; index < _spinWheelModels.size(); ++index) {
        if (_spinWheelModels[index]) {
            // Each rotation is rebuilt from the resting one instead of being added to the current
            // one, so rounding errors do not build up.
            _spinWheelModels[index]->SetLocalRotation(_spinBaseRotations[index] *
                                                      math::Euler(_spinAngle * _spinSigns[index], 0.0f, 0.0f));
        }
    }
}

PropertyId VehicleCustomizationBehaviour::ColorProperty() {
    // The first call decides for the lifetime of the component: if the catalog is absent or names
    // no property at that moment, _BaseColor is kept from then on.
    if (!_colorPropId.IsValid()) {
        const auto catalog = Catalog();
        _colorPropId =
            catalog && !catalog->ColorPropertyName().empty() ? PropertyId(catalog->ColorPropertyName()) : BaseColorId;
    }
    return _colorPropId;
}

// Returns the shared material, which property blocks leave unchanged, so stock colours and
// finishes can be read correctly even during a preview.
std::shared_ptr<Material> VehicleCustomizationBehaviour::FirstMaterial(const std::vector<PaintTarget>& targets) const {
    for (const PaintTarget& target : targets) {
        if (target.renderer) {
            if (auto material = target.renderer->SharedMaterial(target.materialIndex)) {
                return material;
            }
        }
    }
    return nullptr;
}

std::optional<Color> VehicleCustomizationBehaviour::StockRimColor() {
    if (wheels.empty() || defaultRimIndex < 0) {
        return std::nullopt;
    }
    // Wheels are tried in turn until one gives a colour, so a wheel with a missing renderer or an
    // unsuitable material does not end the search.
    for (const WheelCustomization& wheel : wheels) {
        if (defaultRimIndex >= std::ssize(wheel.rimVariantRenderers)) {
            continue;
        }
        const Ref<MeshRenderer>& renderer = wheel.rimVariantRenderers[static_cast<std::size_t>(defaultRimIndex)];
        if (!renderer) {
            continue;
        }
        const auto material = renderer->SharedMaterial(0);
        if (auto color = ReadColor(material.get(), ColorProperty())) {
            return color;
        }
        if (auto color = ReadColor(material.get(), RimBaseColorAltId)) {
            return color;
        }
    }
    return std::nullopt;
}

std::optional<Color> VehicleCustomizationBehaviour::TryGetDefaultColor(VehicleCustomizationAspect aspect) {
    using enum VehicleCustomizationAspect;
    switch (aspect) {
    case BodyColor:
        return ReadColor(FirstMaterial(bodyPaintTargets).get(), BodyColor1Id);
    case GlassColor:
        return ReadColor(FirstMaterial(glassTargets).get(), BaseColorId);
    case CaliperColor:
        return ReadColor(FirstMaterial(caliperTargets).get(), BaseColorId);
    case RimColor:
        return StockRimColor();
    case SmokeColor:
        // Collecting first ensures that the recorded stock colour is used and not a previewed one.
        // The first system's upper colour stands for all of them, made opaque because smoke alpha
        // would make a faint swatch.
        if (CollectSmokeSystems()) {
            const Color stock = _smokeStockColors.front().max;
            return Color(stock.r, stock.g, stock.b, 1.0f);
        }
        return StockSmokeFallback;
    default:
        return std::nullopt;
    }
}

int VehicleCustomizationBehaviour::DefaultBodyFinish() {
    if (_defaultBodyFinish < 0) {
        const auto material = FirstMaterial(bodyPaintTargets);
        // Finish switches are floats, so 0.5 separates off from on; a missing material or property
        // counts as off.
        const auto above = [&](PropertyId id) { return material && material->GetFloat(id).value_or(0.0f) > 0.5f; };
        // Matte is tested before metallic and wins if both are on; Flat is the answer when neither
        // is. The result is kept, and the initial -1 marks it as not yet worked out.
        _defaultBodyFinish = static_cast<int>(above(MatteColorId)      ? BodyFinish::Matte
                                              : above(MetallicColorId) ? BodyFinish::Metallic
                                                                       : BodyFinish::Flat);
    }
    return _defaultBodyFinish;
}

} // namespace tolvane
