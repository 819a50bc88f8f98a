/*
 * Checks the garage's customization choices in three settings: a catalog built by default, the
 * price configuration, and the catalog the game itself registers. The first two settings are plain
 * objects made inside each test, so they start from built-in values and share nothing. The last
 * runs on the engine fixture, where the car templates are registered before the shared instance is
 * read. Selection values count from 1 within an aspect's list, while 0 means the default or
 * nothing chosen.
 */
#include "garage/customization/VehicleCustomizationCatalog.h"

#include "content/cars/CarTemplate.h"
#include "garage/customization/CustomizationConfig.h"
#include "support/EngineTest.h"

#include <set>

namespace tolvane {
namespace {

using Aspect = VehicleCustomizationAspect;

TEST(VehicleCustomizationCatalogTest, LooksUpColoursByValueAndFindsNothingOutsideTheLists) {
    const VehicleCustomizationCatalog catalog;
    EXPECT_EQ(catalog.TryGetColor(Aspect::BodyColor, 0), std::nullopt);
    // The list holds 30 colours reached as 1 to 30, so 30 is the last entry and 31 is the first
    // value past the end.
    EXPECT_EQ(catalog.TryGetColor(Aspect::BodyColor, 31), std::nullopt);
    EXPECT_EQ(catalog.TryGetColor(Aspect::BodyColor, 30), Color(0.85f, 0.10f, 0.55f, 1.0f)); // Hot Magenta
    EXPECT_EQ(catalog.TryGetColor(Aspect::DualColor, 1), Color(0.78f, 0.09f, 0.10f, 1.0f));
    EXPECT_EQ(catalog.TryGetColor(Aspect::Rim, 1), std::nullopt);
    // The third colour of a pair is derived: it is the first colour shaded by 4, not a separate
    // entry.
    EXPECT_EQ(catalog.DualColorFor(1)->color3, Color(0.78f, 0.09f, 0.10f, 1.0f).Shaded(4.0f));
    EXPECT_EQ(catalog.PlateFor(1), nullptr);
    EXPECT_EQ(catalog.LiveryFor(1), nullptr);
    EXPECT_EQ(catalog.RimIconFor(1), nullptr);
}

TEST(VehicleCustomizationCatalogTest, NamesAndCountsFollowTheSelectionRule) {
    const VehicleCustomizationCatalog catalog;
    // Zero and negative values give the aspect's word for no choice. Past the end the aspects
    // differ: finish 6 of 5 falls back to "Default", but rim 16 of 15 has an empty name. Plate
    // text has no list to look in, so even 99 answers with the name of the aspect.
    const struct {
        Aspect aspect;
        int value;
        std::string_view name;
    } names[] = {
        {Aspect::NeonColor, 0, "Off"},
        {Aspect::RimColor, -3, "Default"},
        {Aspect::BodyFinish, 4, "Dual Color"},
        {Aspect::BodyFinish, 0, "Default"},
        {Aspect::BodyFinish, 6, "Default"},
        {Aspect::Rim, 16, ""},
        {Aspect::PlateText, 99, "Plate Text"},
        {Aspect::Rim, 2, "GT-R"},
        {Aspect::SmokeColor, 8, "Hot Pink"},
        {Aspect::DualColor, 20, "Plum / Chartreuse"},
        {Aspect::PlateTextColor, 0, "Plate Text Color"},
    };
    for (const auto& row : names) {
        EXPECT_EQ(catalog.DisplayNameFor(row.aspect, row.value), row.name) << EnumName(row.aspect) << " " << row.value;
    }
    EXPECT_EQ(catalog.CountFor(Aspect::BodyFinish), 5);
    EXPECT_EQ(catalog.CountFor(Aspect::PlateTextColor), 1);
    EXPECT_EQ(catalog.CountFor(Aspect::BodyColor), 30);
    EXPECT_EQ(catalog.CountFor(Aspect::Rim), 15);
    EXPECT_EQ(catalog.CountFor(Aspect::Plate), 0);
}

TEST(CustomizationConfigTest, PricesEachAspectAndLetsAFinishGoFree) {
    CustomizationConfig config;
    EXPECT_EQ(config.GetPrice(Aspect::BodyFinish), 0);
    EXPECT_EQ(config.GetPrice(Aspect::Livery), 800);
    // A number that matches no aspect costs nothing instead of failing.
    EXPECT_EQ(config.GetPrice(static_cast<Aspect>(42)), 0);
    // Only two keys are given, so the plate text price below must come from the built-in defaults.
    config = FromJson<CustomizationConfig>(R"({"RimPrice": 9, "AdUnlockEnabled": false})");
    EXPECT_EQ(config.GetPrice(Aspect::Rim), 9);
    EXPECT_EQ(config.GetPrice(Aspect::PlateText), 250);
    EXPECT_FALSE(config.AdUnlockEnabled);
}

using ShippedCatalogTest = EngineTest;

TEST_F(ShippedCatalogTest, PaintsLiveriesPlatesAndRimIconsThatOtherPlayersCanBeShown) {
    RegisterCarTemplates();
    const auto catalog = VehicleCustomizationCatalog::Instance();
    ASSERT_TRUE(catalog);
    EXPECT_GE(catalog->Liveries().size(), 8u);
    EXPECT_GE(catalog->Plates().size(), 6u);
    // Other players are sent values of 0..63.
    EXPECT_LE(catalog->Liveries().size(), 63u);
    // With 0 taken by "nothing chosen", 63 presets fill the values 1 to 63, and a 64th could not
    // be sent.
    EXPECT_LE(catalog->Plates().size(), 63u);
    // One set serves both loops, so a plate may not reuse the id of a livery either; insert
    // reports false in second for a repeated id.
    std::set<std::string> ids;
    for (const LiveryPreset& livery : catalog->Liveries()) {
        EXPECT_TRUE(livery.paint && livery.icon) << livery.id;
        EXPECT_TRUE(ids.insert(livery.id).second) << livery.id;
    }
    bool anyShort = false;
    for (const PlatePreset& plate : catalog->Plates()) {
        EXPECT_TRUE(plate.texture && plate.icon) << plate.id;
        EXPECT_TRUE(ids.insert(plate.id).second) << plate.id;
        anyShort = anyShort || plate.plateType == PlateType::Short;
    }
    EXPECT_TRUE(anyShort);
    ASSERT_EQ(catalog->Rims().size(), 15u);
    std::set<std::string> rimNames;
    for (const RimPreset& rim : catalog->Rims()) {
        EXPECT_TRUE(rim.icon) << rim.id;
        rimNames.insert(rim.displayName);
    }
    EXPECT_EQ(rimNames.size(), 15u) << "each rim is shown under a name of its own";
}

} // namespace
} // namespace tolvane
