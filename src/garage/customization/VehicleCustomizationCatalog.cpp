/*
 * Turns an aspect and a 1-based selection value into a colour, preset, name or count, using lists
 * that the constructor fills with built-in entries. List lookups by value go through Entry, whose
 * null for an out-of-range value becomes a null or empty result for the caller. ColorList tells
 * the plain colour aspects from the others, which are then handled case by case. Livery textures
 * are not stored with the presets: they are painted on request and held only weakly, so the users
 * of a texture decide how long it lives.
 */
#include "garage/customization/VehicleCustomizationCatalog.h"

#include "engine/render/Texture.h"

#include <array>

namespace tolvane {
namespace {

// Selection value 1 is element 0: with the 30 body colours, 30 gives element 29, while 0, -1 and
// 31 give null. The returned pointer leads into the vector itself, so adding to or replacing that
// list can leave it dangling.
template <class T>
const T* Entry(const std::vector<T>& list, int selectionValue) {
    // The range test must come before the subtraction, since 0 - 1 cast to size_t would be a huge
    // index. std::ssize is signed, which keeps a negative value from being converted to a large
    // unsigned one in the comparison.
    return selectionValue >= 1 && selectionValue <= std::ssize(list)
               ? &list[static_cast<std::size_t>(selectionValue - 1)]
               : nullptr;
}

// Keeps the entries in the order written, and that order is what gives each colour its selection
// value. The names are copied into owned strings.
std::vector<ColorPreset> Presets(std::initializer_list<std::pair<const char*, Color>> entries) {
    std::vector<ColorPreset> presets;
    for (const auto& [name, color] : entries) {
        presets.push_back({name, color});
    }
    return presets;
}

// The fourth component is fixed at 1, so the tables need only three numbers per colour.
constexpr Color Rgb(float r, float g, float b) {
    return {r, g, b, 1.0f};
}

// Racing Red is value 1 and Hot Magenta value 30. Append new colours at the end: one inserted in
// the middle shifts the value of every colour after it.
std::vector<ColorPreset> DefaultBodyColors() {
    return Presets({{"Racing Red", Rgb(0.78f, 0.09f, 0.10f)},      {"Midnight Black", Rgb(0.05f, 0.05f, 0.06f)},
                    {"Pearl White", Rgb(0.92f, 0.92f, 0.93f)},     {"Racing Blue", Rgb(0.09f, 0.24f, 0.62f)},
                    {"Sunburst Yellow", Rgb(0.96f, 0.78f, 0.11f)}, {"British Green", Rgb(0.05f, 0.30f, 0.18f)},
                    {"Gunmetal Grey", Rgb(0.29f, 0.31f, 0.34f)},   {"Burnt Orange", Rgb(0.80f, 0.33f, 0.06f)},
                    {"Crimson Maroon", Rgb(0.42f, 0.05f, 0.09f)},  {"Candy Pink", Rgb(0.93f, 0.35f, 0.62f)},
                    {"Deep Purple", Rgb(0.32f, 0.11f, 0.52f)},     {"Lavender Grey", Rgb(0.62f, 0.58f, 0.72f)},
                    {"Sky Blue", Rgb(0.35f, 0.68f, 0.93f)},        {"Arctic Blue", Rgb(0.72f, 0.85f, 0.92f)},
                    {"Navy Blue", Rgb(0.06f, 0.12f, 0.30f)},       {"Teal", Rgb(0.05f, 0.45f, 0.47f)},
                    {"Mint Green", Rgb(0.55f, 0.88f, 0.72f)},      {"Lime Green", Rgb(0.60f, 0.85f, 0.13f)},
                    {"Army Olive", Rgb(0.36f, 0.36f, 0.18f)},      {"Desert Sand", Rgb(0.80f, 0.71f, 0.52f)},
                    {"Champagne Gold", Rgb(0.85f, 0.74f, 0.45f)},  {"Bronze", Rgb(0.55f, 0.36f, 0.18f)},
                    {"Copper", Rgb(0.72f, 0.35f, 0.19f)},          {"Chocolate Brown", Rgb(0.28f, 0.17f, 0.11f)},
                    {"Nardo Grey", Rgb(0.55f, 0.56f, 0.57f)},      {"Silver", Rgb(0.78f, 0.79f, 0.81f)},
                    {"Graphite", Rgb(0.16f, 0.17f, 0.19f)},        {"Sunset Coral", Rgb(0.95f, 0.45f, 0.30f)},
                    {"Electric Cyan", Rgb(0.10f, 0.78f, 0.85f)},   {"Hot Magenta", Rgb(0.85f, 0.10f, 0.55f)}});
}

std::vector<RimPreset> DefaultRims() {
    struct Row {
        const char* id;
        const char* name;
        std::vector<std::string> children;
    };
    // The array size must match the number of rows. Too many rows do not compile, but too few
    // leave trailing rows with null id and name pointers, from which the loop below cannot build
    // strings. Position sets the selection value here too: Supra is 1, GT-R 2 and Fenyr 15.
    const std::array<Row, 15> rows{{
        {"supra", "Supra", {"wh_supra", "wh_supra_l_rim", "wh_supra_r_rim"}},
        {"gtr", "GT-R", {"gtr_lbw_r_rim", "gtr_lbw_l_rim"}},
        {"rx7", "RX-7", {"rx7_rim", "rx7_l_rim", "rx7_r_rim"}},
        {"s15", "Silvia", {"wh_s15_r_rim", "wh_s15_l_rim"}},
        {"gt500", "GT500", {"gt500_wh_r_rim", "gt500_wh_l_rim"}},
        {"g63", "G63", {"g63_wh_r_rim", "g63_wh_l_rim"}},
        {"challenger", "Challenger", {"wh_chall_r_rim", "wh_chall_l_rim"}},
        {"bronco", "Bronco", {"wh_bronco_r_rim", "wh_bronco_l_rim"}},
        {"m4", "M4", {"wh_m4_r_rim", "wh_m4_l_rim"}},
        {"ftype", "F-Type", {"wh_ftype_r_rim", "wh_ftype_l_rim"}},
        {"f488", "488", {"488_wh_r_rim", "488_wh_l_rim"}},
        {"sf90", "SF90", {"wh_fs90_r_rim", "wh_fs90_l_rim"}},
        {"dbs", "DBS", {"wh_dbs_r_rim", "wh_dbs_l_rim"}},
        {"huayra", "Huayra", {"wh_pagani_l_rim", "wh_pagani_r_rim"}},
        {"fenyr", "Fenyr", {"wh_fenyr_r_rim", "wh_fenyr_l_rim"}},
    }};
    std::vector<RimPreset> rims;
    for (const Row& row : rows) {
        // The icon stays null and both disc inset fields stay 0 here, as only the id, name and
        // child names are given.
        rims.push_back({.id = row.id, .displayName = row.name, .childNames = row.children});
    }
    return rims;
}

std::vector<DualColorPreset> DefaultDualColors() {
    // As with the rims, the size must equal the row count, or the left-over rows carry a null
    // name.
    const std::array<std::tuple<const char*, Color, Color>, 20> rows{{
        {"Red / Green", Rgb(0.78f, 0.09f, 0.10f), Rgb(0.08f, 0.45f, 0.18f)},
        {"Green / Red", Rgb(0.10f, 0.50f, 0.20f), Rgb(0.82f, 0.08f, 0.09f)},
        {"Blue / Orange", Rgb(0.09f, 0.26f, 0.72f), Rgb(0.96f, 0.45f, 0.05f)},
        {"Orange / Blue", Rgb(0.95f, 0.42f, 0.05f), Rgb(0.08f, 0.24f, 0.66f)},
        {"Yellow / Purple", Rgb(0.96f, 0.80f, 0.10f), Rgb(0.34f, 0.10f, 0.58f)},
        {"Purple / Yellow", Rgb(0.40f, 0.12f, 0.62f), Rgb(0.96f, 0.78f, 0.11f)},
        {"Cyan / Red", Rgb(0.08f, 0.78f, 0.85f), Rgb(0.82f, 0.10f, 0.12f)},
        {"Magenta / Green", Rgb(0.88f, 0.10f, 0.58f), Rgb(0.12f, 0.60f, 0.24f)},
        {"Lime / Violet", Rgb(0.62f, 0.88f, 0.12f), Rgb(0.38f, 0.14f, 0.70f)},
        {"Teal / Coral", Rgb(0.05f, 0.52f, 0.50f), Rgb(0.98f, 0.42f, 0.28f)},
        {"Pink / Emerald", Rgb(0.95f, 0.35f, 0.62f), Rgb(0.05f, 0.55f, 0.32f)},
        {"Navy / Gold", Rgb(0.06f, 0.12f, 0.34f), Rgb(0.92f, 0.72f, 0.16f)},
        {"Gold / Indigo", Rgb(0.88f, 0.70f, 0.16f), Rgb(0.18f, 0.12f, 0.55f)},
        {"Sky Blue / Amber", Rgb(0.30f, 0.68f, 0.95f), Rgb(0.98f, 0.62f, 0.06f)},
        {"Crimson / Mint", Rgb(0.72f, 0.06f, 0.18f), Rgb(0.48f, 0.92f, 0.70f)},
        {"Aqua / Rose", Rgb(0.10f, 0.82f, 0.72f), Rgb(0.92f, 0.18f, 0.42f)},
        {"Olive / Violet", Rgb(0.42f, 0.44f, 0.12f), Rgb(0.48f, 0.16f, 0.80f)},
        {"Scarlet / Cobalt", Rgb(0.90f, 0.16f, 0.05f), Rgb(0.06f, 0.30f, 0.82f)},
        {"Turquoise / Fuchsia", Rgb(0.05f, 0.72f, 0.62f), Rgb(0.88f, 0.06f, 0.68f)},
        {"Plum / Chartreuse", Rgb(0.44f, 0.10f, 0.38f), Rgb(0.72f, 0.92f, 0.10f)},
    }};
    std::vector<DualColorPreset> presets;
    for (const auto& [name, first, second] : rows) {
        // The third colour is derived from the first one here, once. The 4.0 is a literal equal to
        // the default of bodyHighlightMultiplier, so changing that field later does not alter
        // these presets.
        presets.push_back({name, first, second, first.Shaded(4.0f)});
    }
    return presets;
}

} // namespace

// Plates and liveries start empty, so CountFor gives 0 for them and PlateFor(1) and LiveryFor(1)
// give null until entries are added. The members are initialized in the order the header declares
// them, whatever the order here; no list reads another, so that order does not matter.
VehicleCustomizationCatalog::VehicleCustomizationCatalog()
    : bodyColors(DefaultBodyColors()),
      rimColors(Presets({{"Gloss Black", Rgb(0.06f, 0.06f, 0.07f)},
                         {"Chrome Silver", Rgb(0.80f, 0.81f, 0.83f)},
                         {"Gold", Rgb(0.83f, 0.66f, 0.22f)},
                         {"Bronze", Rgb(0.55f, 0.36f, 0.18f)},
                         {"Matte White", Rgb(0.88f, 0.88f, 0.86f)},
                         {"Gunmetal", Rgb(0.24f, 0.26f, 0.29f)},
                         {"Racing Red", Rgb(0.72f, 0.10f, 0.11f)},
                         {"Electric Blue", Rgb(0.11f, 0.45f, 0.86f)}})),
      glassColors(Presets({{"Smoked Black", Rgb(0.10f, 0.10f, 0.12f)},
                           {"Deep Tint", Rgb(0.18f, 0.20f, 0.24f)},
                           {"Bronze", Rgb(0.40f, 0.30f, 0.16f)},
                           {"Ocean Blue", Rgb(0.14f, 0.28f, 0.42f)},
                           {"Emerald", Rgb(0.12f, 0.36f, 0.26f)},
                           {"Violet", Rgb(0.28f, 0.16f, 0.40f)}})),
      neonColors(Presets({{"Neon Blue", Rgb(0.18f, 0.47f, 1.00f)},
                          {"Cyan", Rgb(0.00f, 0.90f, 1.00f)},
                          {"Magenta", Rgb(1.00f, 0.10f, 0.70f)},
                          {"Purple", Rgb(0.60f, 0.10f, 1.00f)},
                          {"Red", Rgb(1.00f, 0.10f, 0.12f)},
                          {"Green", Rgb(0.15f, 1.00f, 0.25f)},
                          {"Orange", Rgb(1.00f, 0.45f, 0.05f)},
                          {"White", Rgb(0.95f, 0.95f, 1.00f)}})),
      caliperColors(Presets({{"Racing Red", Rgb(0.78f, 0.09f, 0.10f)},
                             {"Sunburst Yellow", Rgb(0.96f, 0.78f, 0.11f)},
                             {"Electric Blue", Rgb(0.11f, 0.45f, 0.86f)},
                             {"Gloss Black", Rgb(0.06f, 0.06f, 0.07f)},
                             {"Silver", Rgb(0.80f, 0.81f, 0.83f)},
                             {"Burnt Orange", Rgb(0.80f, 0.33f, 0.06f)},
                             {"Neon Green", Rgb(0.15f, 0.80f, 0.25f)},
                             {"Violet", Rgb(0.48f, 0.16f, 0.68f)}})),
      smokeColors(Presets({{"Crimson Red", Rgb(0.90f, 0.12f, 0.12f)},
                           {"Burnt Orange", Rgb(0.95f, 0.45f, 0.08f)},
                           {"Sunny Yellow", Rgb(0.96f, 0.85f, 0.20f)},
                           {"Toxic Green", Rgb(0.25f, 0.90f, 0.25f)},
                           {"Cyan", Rgb(0.15f, 0.85f, 0.95f)},
                           {"Electric Blue", Rgb(0.18f, 0.40f, 0.95f)},
                           {"Purple Haze", Rgb(0.60f, 0.25f, 0.90f)},
                           {"Hot Pink", Rgb(0.98f, 0.30f, 0.65f)}})),
      rims(DefaultRims()),
      dualColors(DefaultDualColors()) {}

// Null means that the aspect is not backed by a plain colour list, which is no error: the callers
// test for it and go on to their other cases. DualColor gives null too, because its entries are a
// different type. A new colour aspect added here is picked up by TryGetColor, CountFor and
// DisplayNameFor at once.
const std::vector<ColorPreset>* VehicleCustomizationCatalog::ColorList(VehicleCustomizationAspect aspect) const {
    using enum VehicleCustomizationAspect;
    switch (aspect) {
    case BodyColor:
        return &bodyColors;
    case RimColor:
        return &rimColors;
    case GlassColor:
        return &glassColors;
    case NeonColor:
        return &neonColors;
    case CaliperColor:
        return &caliperColors;
    case SmokeColor:
        return &smokeColors;
    default:
        return nullptr;
    }
}

std::optional<Color> VehicleCustomizationCatalog::TryGetColor(VehicleCustomizationAspect aspect,
                                                              int selectionValue) const {
    // Two-tone schemes are not in ColorList, so they are looked up first. Value 1, "Red / Green",
    // yields its red (0.78, 0.09, 0.10); value 0 or 21 yields nothing.
    if (aspect == VehicleCustomizationAspect::DualColor) {
        const DualColorPreset* preset = DualColorFor(selectionValue);
        return preset ? std::optional(preset->color1) : std::nullopt;
    }
    const std::vector<ColorPreset>* list = ColorList(aspect);
    const ColorPreset* preset = list ? Entry(*list, selectionValue) : nullptr;
    return preset ? std::optional(preset->color) : std::nullopt;
}

// The count leaves out the stock look, so valid selection values for a list run from 0 to the
// count inclusive: 8 rim colours mean 0 to 8.
int VehicleCustomizationCatalog::CountFor(VehicleCustomizationAspect aspect) const {
    using enum VehicleCustomizationAspect;
    if (const std::vector<ColorPreset>* list = ColorList(aspect)) {
        return static_cast<int>(list->size());
    }
    switch (aspect) {
    case Rim:
        return static_cast<int>(rims.size());
    case Plate:
        return static_cast<int>(plates.size());
    case DualColor:
        return static_cast<int>(dualColors.size());
    case Livery:
        return static_cast<int>(liveries.size());
    // These two have no list of presets here, so the count is a fixed 1.
    case PlateText:
    case PlateTextColor:
        return 1;
    case BodyFinish:
        return BodyFinishCount;
    default:
        return 0;
    }
}

// The order of the tests matters: the plate text aspects and the finish are answered before the
// check for values below 1, so they never reach the "Off" or "Default" chosen there. For neon, 0
// gives "Off", 8 gives "White" and 9 gives an empty string.
std::string VehicleCustomizationCatalog::DisplayNameFor(VehicleCustomizationAspect aspect, int selectionValue) const {
    using enum VehicleCustomizationAspect;
    if (aspect == PlateText) {
        return "Plate Text";
    }
    if (aspect == PlateTextColor) {
        return "Plate Text Color";
    }
    // A finish has no list to run past the end of, so 0 and 6 both read "Default", where a list
    // aspect would give an empty name for a value that is too high.
    if (aspect == BodyFinish) {
        const std::string_view name = BodyFinishName(selectionValue);
        return name.empty() ? "Default" : std::string(name);
    }
    if (selectionValue < 1) {
        return aspect == NeonColor ? "Off" : "Default";
    }
    if (const std::vector<ColorPreset>* list = ColorList(aspect)) {
        const ColorPreset* entry = Entry(*list, selectionValue);
        return entry ? entry->displayName : "";
    }
    switch (aspect) {
    case Rim: {
        const RimPreset* entry = Entry(rims, selectionValue);
        return entry ? entry->displayName : "";
    }
    case Plate: {
        const PlatePreset* entry = PlateFor(selectionValue);
        return entry ? entry->displayName : "";
    }
    case DualColor: {
        const DualColorPreset* entry = DualColorFor(selectionValue);
        return entry ? entry->displayName : "";
    }
    case Livery: {
        const LiveryPreset* entry = LiveryFor(selectionValue);
        return entry ? entry->displayName : "";
    }
    default:
        return "";
    }
}

// Null covers three cases alike: the stock rim, a value past the end, and a rim whose icon has not
// been set.
SpritePtr VehicleCustomizationCatalog::RimIconFor(int selectionValue) const {
    const RimPreset* entry = Entry(rims, selectionValue);
    return entry ? entry->icon : nullptr;
}

const PlatePreset* VehicleCustomizationCatalog::PlateFor(int selectionValue) const {
    return Entry(plates, selectionValue);
}

// Each call returns a strong reference, and the preset keeps only a weak one. The caller must hold
// on to the result, or the texture is destroyed and the next call paints it again.
std::shared_ptr<Texture> LiveryPreset::ShownTexture() const {
    // lock() takes its strong reference in one step, so the texture cannot expire between the
    // check and the return.
    if (auto texture = shown.lock()) {
        return texture;
    }
    // Calling an empty std::function would throw, so a livery without a painter gives null
    // instead.
    if (!paint) {
        return nullptr;
    }
    auto texture = std::make_shared<Texture>(paint());
    texture->KeepPixelsOnlyUntilUploaded();
    // Storing a weak pointer lets later calls share this texture without keeping it alive. The
    // member is mutable because the catalogue hands out its liveries as const.
    shown = texture;
    return texture;
}

const LiveryPreset* VehicleCustomizationCatalog::LiveryFor(int selectionValue) const {
    return Entry(liveries, selectionValue);
}

const DualColorPreset* VehicleCustomizationCatalog::DualColorFor(int selectionValue) const {
    return Entry(dualColors, selectionValue);
}

// The views point at string literals, so they stay valid for the whole run. Finish 1 is "Flat" and
// 5 is "Livery"; 0, 6 and negatives give an empty view, which DisplayNameFor turns into "Default".
// The bound here, the array and BodyFinishCount must change together.
std::string_view BodyFinishName(int finish) {
    static constexpr std::array<std::string_view, 5> Names{"Flat", "Matte", "Metallic", "Dual Color", "Livery"};
    return finish >= 1 && finish <= 5 ? Names[static_cast<std::size_t>(finish - 1)] : std::string_view();
}

} // namespace tolvane
