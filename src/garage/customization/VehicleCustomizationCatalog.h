#pragma once

#include "engine/canvas/Sprite.h"
#include "engine/math/Color.h"
#include "engine/render/Image.h"
#include "foundation/singletons/SingletonSettingsAsset.h"
#include "garage/customization/BodyFinish.h"
#include "garage/customization/VehicleCustomizationAspect.h"

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tolvane {

class Texture;

struct ColorPreset {
    std::string displayName;
    Color color = Color::White;
};

struct RimPreset {
    std::string id;
    std::string displayName;
    /// The objects that make up this rim on its car, for whoever authors them; cars pick rim variants by index.
    std::vector<std::string> childNames;
    SpritePtr icon;
    /// How far the brake discs move inwards while this rim shows, in the disc group's parent's units.
    float discInset = 0.0f;
    float discInsetFloor = 0.0f; // authoring data only
};

struct PlatePreset {
    std::string id;
    std::string displayName;
    PlateType plateType = PlateType::Long;
    std::shared_ptr<Texture> texture; // the board's "_BaseMap"
    SpritePtr icon;
};

struct DualColorPreset {
    std::string displayName;
    Color color1 = Color::White;
    Color color2 = Color::Black;
    Color color3 = Color::White;
};

struct LiveryPreset {
    std::string id;
    std::string displayName;
    /// Paints the livery on the paint's livery coordinates; where it is clear, the body colour shows.
    std::function<Image()> paint;
    SpritePtr icon;

    /// The livery to draw, painted when no car shows it yet and shared by every car that does. It goes when the last
    /// of them lets it go, and its pixels go once the driver holds them, so a livery that nothing shows costs nothing.
    /// Called from the main thread, as the cars' looks are.
    std::shared_ptr<Texture> ShownTexture() const;

    mutable std::weak_ptr<Texture> shown; // what ShownTexture last painted
};

/// What each selection value of an aspect stands for: colours, rims, plates, two-tone schemes and liveries, shared by
/// every car. Value k from 1 up is entry k - 1 of the aspect's list, 0 is the stock look, and a value past the end of a
/// list finds nothing, which the callers show as stock. It is read-only once built; the content fills in the art.
class VehicleCustomizationCatalog final : public SingletonSettingsAsset<VehicleCustomizationCatalog> {
public:
    static constexpr int BodyFinishCount = 5;

    /// Filled with the built-in colours, rims and two-tone schemes; without plates or liveries.
    VehicleCustomizationCatalog();

    std::string colorPropertyName = "_BaseColor"; // what rim tints write, besides "_BASE_COLOR"
    float bodyShadeMultiplier = 0.55f;            // the second body colour is the colour times this
    float bodyHighlightMultiplier = 4.0f;         // the third, an over-bright sheen
    float neonIntensity = 2.61f;
    std::vector<ColorPreset> bodyColors;
    std::vector<ColorPreset> rimColors;
    std::vector<ColorPreset> glassColors;
    std::vector<ColorPreset> neonColors;
    std::vector<ColorPreset> caliperColors;
    std::vector<ColorPreset> smokeColors;
    std::vector<RimPreset> rims;
    std::vector<PlatePreset> plates;
    std::vector<DualColorPreset> dualColors;
    std::vector<LiveryPreset> liveries;

    std::span<const ColorPreset> BodyColors() const { return bodyColors; }
    std::span<const ColorPreset> RimColors() const { return rimColors; }
    std::span<const ColorPreset> GlassColors() const { return glassColors; }
    std::span<const ColorPreset> NeonColors() const { return neonColors; }
    std::span<const ColorPreset> CaliperColors() const { return caliperColors; }
    std::span<const ColorPreset> SmokeColors() const { return smokeColors; }
    std::span<const RimPreset> Rims() const { return rims; }
    std::span<const PlatePreset> Plates() const { return plates; }
    std::span<const DualColorPreset> DualColors() const { return dualColors; }
    std::span<const LiveryPreset> Liveries() const { return liveries; }
    const std::string& ColorPropertyName() const { return colorPropertyName; }
    float BodyShadeMultiplier() const { return bodyShadeMultiplier; }
    float BodyHighlightMultiplier() const { return bodyHighlightMultiplier; }
    float NeonIntensity() const { return neonIntensity; }

    /// The colour of a colour aspect's entry, or of a two-tone scheme's first colour; nothing for anything else.
    std::optional<Color> TryGetColor(VehicleCustomizationAspect aspect, int selectionValue) const;
    /// The length of the aspect's list; 1 for plate text and its colour, `BodyFinishCount` for the finish.
    int CountFor(VehicleCustomizationAspect aspect) const;
    /// "Default" or "Off" for the stock look, the entry's name, or empty past the end of a list.
    std::string DisplayNameFor(VehicleCustomizationAspect aspect, int selectionValue) const;
    SpritePtr RimIconFor(int selectionValue) const;
    const PlatePreset* PlateFor(int selectionValue) const;
    const LiveryPreset* LiveryFor(int selectionValue) const;
    const DualColorPreset* DualColorFor(int selectionValue) const;

private:
    const std::vector<ColorPreset>* ColorList(VehicleCustomizationAspect aspect) const;
};

/// The shown name of a finish: "Flat" … "Livery"; empty for None and what is no finish.
std::string_view BodyFinishName(int finish);

} // namespace tolvane
