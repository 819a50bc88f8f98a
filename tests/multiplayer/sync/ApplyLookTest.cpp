/*
 * Checks that a look sent over the network replaces the plate the local save puts on a car. The
 * fixture saves a plate for one model, a copy of that model is spawned, and packed records are
 * applied to it while its plate label is read back.
 */
#include "content/GameLayers.h"
#include "content/cars/CarTemplate.h"
#include "engine/canvas/Label.h"
#include "garage/customization/VehicleCustomizationBehaviour.h"
#include "multiplayer/sync/NetworkDataCodec.h"
#include "shell/save/SaveManager.h"
#include "shell/save/VehicleSaveData.h"
#include "support/EngineTest.h"
#include "vehicles/behaviours/VehicleContainer.h"

namespace tolvane {
namespace {

using Look = VehicleCustomizationBehaviour;

class ApplyLookTest : public EngineTest {
protected:
    ApplyLookTest() {
        GameLayers::Configure();
        RegisterCarTemplates();
        // The viewer's own plate on this model, which another player's copy must not wear.
        VehicleSaveData mine = SaveManager::GetVehicle(VehicleID::M4);
        mine.plateText = "MINE";
        mine.plateTextColor = "FF0000";
        SaveManager::SetVehicle(mine);
    }

    Look& Spawn() {
        const Ref<MainVehicleBehaviour> car = Await(VehicleContainer::Instance()->LoadTemplateAsync(VehicleID::M4));
        SceneObject& copy = Instantiate(car->Object(), {.pose = Pose{Vec3(0.0f)}, .active = true});
        RunFrames(2);
        return *copy.GetComponent<Look>();
    }
};

TEST_F(ApplyLookTest, AnotherPlayersCarWearsTheirPlateOrTheStockOneButNeverTheViewers) {
    Look& look = Spawn();
    // Proves the copy starts with the viewer's plate; without this, the checks below could pass on
    // a car that never wore it.
    ASSERT_EQ(look.plateLongText->Text(), "MINE");

    VehicleSaveData theirs;
    theirs.selectedBodyColor = 4;
    NetworkDataCodec::ApplyToVehicle(NetworkDataCodec::Pack(VehicleID::M4, theirs), &look);
    // Only a body colour was set, so the stock text in white must replace the red MINE.
    EXPECT_EQ(look.plateLongText->Text(), "TOLVANE");
    EXPECT_EQ(look.plateLongText->color, Color::White);

    theirs.plateText = "ab 12";
    theirs.plateTextColor = "35B4FF";
    NetworkDataCodec::ApplyToVehicle(NetworkDataCodec::Pack(VehicleID::M4, theirs), &look);
    // Packing raises the case, so "ab 12" arrives as "AB 12".
    EXPECT_EQ(look.plateLongText->Text(), "AB 12");
    EXPECT_EQ(look.plateLongText->color, Color::Hex(0x35B4FF));

    NetworkDataCodec::ApplyToVehicle(NetworkDataCodec::Pack(VehicleID::M4, theirs), nullptr); // nothing to show on
}

} // namespace
} // namespace tolvane
