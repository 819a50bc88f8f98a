/*
 * Checks on real car templates what the customization behaviour writes to renderers, labels,
 * plates and smoke. Spawn loads a car and hands out the behaviour of an active copy; tests then
 * call its preview methods and read the result from the objects themselves, not from the
 * behaviour's own record. Shown turns one aspect into text, so the look before a preview can be
 * compared with the looks after it and after RevertToSaved. Two cars are spawned together where a
 * livery texture has to be shared.
 */
#include "garage/customization/VehicleCustomizationBehaviour.h"

#include "content/GameLayers.h"
#include "content/cars/CarCatalog.h"
#include "content/cars/CarTemplate.h"
#include "engine/canvas/Label.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "garage/customization/VehicleCustomizationCatalog.h"
#include "shell/save/SaveManager.h"
#include "support/EngineTest.h"
#include "vehicles/behaviours/VehicleContainer.h"
#include "vehicles/physics/Vexo_WheelCollider.h"

#include <functional>
#include <sstream>

namespace tolvane {
namespace {

using Aspect = VehicleCustomizationAspect;
using Look = VehicleCustomizationBehaviour;

/// What a car shows of one aspect, as text, so that two looks can be compared.
std::string Shown(Look& look, Aspect aspect) {
    std::ostringstream out;
    const auto block = [&](const Look::PaintTarget& target) -> const PropertyBlock& {
        return target.renderer->Properties(target.materialIndex);
    };
    const auto color = [&](const std::optional<Color>& value) {
        // A property that is not set is written as a dash, so it differs from any colour, black
        // included.
        if (value) {
            out << value->r << "," << value->g << "," << value->b << "," << value->a << ";";
        } else {
            out << "-;";
        }
    };
    switch (aspect) {
    case Aspect::BodyColor:
    case Aspect::BodyFinish:
    case Aspect::DualColor:
    case Aspect::Livery:
        // These four aspects work on the same shader properties, so the text for any of them holds
        // the whole set. The first paint target stands for the others.
        for (const char* name : {"_Color_1", "_Color_2", "_Color3"}) {
            color(block(look.bodyPaintTargets.front()).GetColor(name));
        }
        for (const char* name : {"_FlatColor", "_MatteColor", "_metallicColor", "_Livery"}) {
            // An unset switch gives -1, which keeps it apart from one that was set to 0.
            out << block(look.bodyPaintTargets.front()).GetFloat(name).value_or(-1.0f) << ";";
        }
        // Written as an address: the same texture object compares equal, another one does not,
        // even with the same pixels.
        out << block(look.bodyPaintTargets.front()).GetTexture("_LiveryTexture");
        break;
    case Aspect::Rim:
    case Aspect::RimColor:
        // Only active rims are written, with their index, so a change of rim and a change of
        // colour both alter the text. With no active rim the text stays empty.
        for (const auto& wheel : look.wheels) {
            for (std::size_t i = 0; i < wheel.rimVariants.size(); ++i) {
                if (wheel.rimVariants[i]->IsActive()) {
                    out << i << ":";
                    color(wheel.rimVariantRenderers[i]->Properties().GetColor("_BaseColor"));
                }
            }
        }
        break;
    case Aspect::GlassColor:
        color(block(look.glassTargets.front()).GetColor("_BaseColor"));
        break;
    case Aspect::CaliperColor:
        for (const auto& target : look.caliperTargets) {
            color(block(target).GetColor("_BaseColor"));
        }
        break;
    case Aspect::NeonColor:
        // Its colour stays on the hidden glow.
        out << look.neonDecalsRoot->IsActive();
        if (look.neonDecalsRoot->IsActive()) {
            color(look.neonDecalRenderers.front()->SharedMaterial()->GetColor("_Color"));
        }
        break;
    case Aspect::Plate:
        // Both plates are written with their states, so a switch from the long to the short one
        // shows even if the textures were the same.
        out << look.plateLongRoot->IsActive() << look.plateShortRoot->IsActive();
        out << look.plateLongRenderer->Properties().GetTexture("_BaseMap")
            << look.plateShortRenderer->Properties().GetTexture("_BaseMap");
        break;
    case Aspect::PlateText:
        out << look.plateLongText->Text() << "|" << look.plateShortText->Text();
        break;
    case Aspect::PlateTextColor:
        color(look.plateLongText->color);
        color(look.plateShortText->color);
        break;
    case Aspect::SmokeColor:
        for (const auto& wheel : look.smokeWheelColliders) {
            for (const auto& system : wheel->allWheelParticles) {
                // A slot may be empty, so that is tested before the name. Systems for other
                // surfaces are left out, because their colour is not what is compared here.
                if (system && system->Name().starts_with("Vexo_WheelSlipAsphalt")) {
                    color(system->startColor.min);
                    color(system->startColor.max);
                }
            }
        }
        break;
    }
    return out.str();
}

class VehicleCustomizationBehaviourTest : public EngineTest {
protected:
    VehicleCustomizationBehaviourTest() {
        // Layers and templates have to be set up before Spawn asks for a car.
        GameLayers::Configure();
        RegisterCarTemplates();
    }

    Look& Spawn(VehicleID id) {
        const Ref<MainVehicleBehaviour> car = Await(VehicleContainer::Instance()->LoadTemplateAsync(id));
        // Works on a copy, so the previews are made on an object that belongs to the test and not
        // on the loaded one. Two frames then run before the behaviour is handed out, so a test
        // starts from the look the car has after its start-up.
        SceneObject& copy = Instantiate(car->Object(), {.pose = Pose{Vec3(0.0f)}, .active = true});
        RunFrames(2);
        return *copy.GetComponent<Look>();
    }
};

TEST_F(VehicleCustomizationBehaviourTest, EveryAspectChangesEveryCarAndRevertBringsTheSavedLookBack) {
    // Each row moves its aspect away from the stock look. Dual colour and livery also need their
    // finish, so those rows preview two things and the single revert has to undo both. The rim row
    // avoids the car's own rim: value n shows variant n - 1, so a car with default index 0 gets
    // value 2 and thereby variant 1, and other cars get value 1 and variant 0.
    const struct {
        Aspect aspect;
        std::function<void(Look&)> preview;
    } aspects[] = {
        {Aspect::BodyColor, [](Look& look) { look.PreviewBodyColor(4); }},
        {Aspect::BodyFinish, [](Look& look) { look.PreviewBodyFinish(static_cast<int>(BodyFinish::Matte)); }},
        {Aspect::DualColor,
         [](Look& look) {
             look.PreviewBodyFinish(static_cast<int>(BodyFinish::DualColor));
             look.PreviewDualColor(3);
         }},
        {Aspect::Livery,
         [](Look& look) {
             look.PreviewBodyFinish(static_cast<int>(BodyFinish::Livery));
             look.PreviewLivery(1);
         }},
        {Aspect::Rim, [](Look& look) { look.PreviewRim(look.DefaultRimIndex() == 0 ? 2 : 1); }},
        {Aspect::RimColor, [](Look& look) { look.PreviewRimColor(3); }},
        {Aspect::GlassColor, [](Look& look) { look.PreviewGlassColor(4); }},
        {Aspect::NeonColor, [](Look& look) { look.PreviewNeonColor(2); }},
        {Aspect::CaliperColor, [](Look& look) { look.PreviewCaliperColor(3); }},
        {Aspect::Plate, [](Look& look) { look.PreviewPlate(7); }}, // a short plate
        {Aspect::PlateText, [](Look& look) { look.PreviewPlateText("ZOOM 42"); }},
        {Aspect::PlateTextColor, [](Look& look) { look.PreviewPlateTextColor(Color::Hex(0x35B4FF)); }},
        {Aspect::SmokeColor, [](Look& look) { look.PreviewSmokeColor(5); }},
    };
    // New cars in the catalogue are covered without a change here; the traces name the car and the
    // aspect in a failure.
    for (const CarSpec& spec : CarCatalog::All()) {
        SCOPED_TRACE(spec.displayName);
        Look& look = Spawn(spec.id);
        ASSERT_EQ(look.VehicleId(), spec.id);
        for (const auto& row : aspects) {
            SCOPED_TRACE(EnumName(row.aspect));
            // Read from this very car before the preview, as the stock look differs from car to
            // car. The first check then proves that the preview has an effect, without which the
            // check on the revert would mean nothing.
            const std::string stock = Shown(look, row.aspect);
            row.preview(look);
            EXPECT_NE(Shown(look, row.aspect), stock);
            look.RevertToSaved();
            EXPECT_EQ(Shown(look, row.aspect), stock);
        }
        // Destroyed at once and not at the end of a frame, so the next car is spawned without this
        // one around.
        look.Object().DestroyNow();
    }
}

TEST_F(VehicleCustomizationBehaviourTest, ALiveryIsPaintedOnceForAllTheCarsThatShowItAndFreedWhenNoneDoes) {
    const LiveryPreset& preset = *VehicleCustomizationCatalog::Instance()->LiveryFor(2);
    // The preset holds only a weak reference. The texture belongs to the cars that show it, so
    // expired here means that none does.
    ASSERT_TRUE(preset.shown.expired()) << "nothing shows it yet";
    Look& first = Spawn(VehicleID::Supra);
    Look& second = Spawn(VehicleID::M4);
    for (Look* look : {&first, &second}) {
        look->PreviewBodyFinish(static_cast<int>(BodyFinish::Livery));
        look->PreviewLivery(2);
    }
    // Compared by address below: both cars must hold the very object the preset refers to, not
    // equal copies of it.
    const Texture* shown = first.bodyPaintTargets.front().renderer->Properties(0).GetTexture("_LiveryTexture");
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown, preset.shown.lock().get());
    EXPECT_EQ(second.bodyPaintTargets.front().renderer->Properties(0).GetTexture("_LiveryTexture"), shown);
    // Paints the livery once more just to compare the number of pixels with the shared texture.
    EXPECT_EQ(shown->Pixels().Pixels().size(), preset.paint().Pixels().size());

    first.RevertToSaved();
    // The first car has let go of its share, and the second one's keeps the texture alive; only
    // when that is reverted too does the reference expire.
    EXPECT_FALSE(preset.shown.expired()) << "the second car still shows it";
    second.RevertToSaved();
    EXPECT_TRUE(preset.shown.expired());
}

TEST_F(VehicleCustomizationBehaviourTest, ANewCarShowsItsStockLookWithTheDefaultPlateText) {
    Look& look = Spawn(VehicleID::M4);
    // An empty block means that no paint property is overridden and the material's own values
    // show. Writing stock colours into the block would look the same but fail here.
    EXPECT_TRUE(look.bodyPaintTargets.front().renderer->Properties(0).IsEmpty());
    EXPECT_FALSE(look.neonDecalsRoot->IsActive());
    EXPECT_TRUE(look.plateLongRoot->IsActive());
    EXPECT_FALSE(look.plateShortRoot->IsActive());
    EXPECT_EQ(look.plateLongText->Text(), "TOLVANE");
    EXPECT_EQ(look.plateLongText->color, Color::White);
    EXPECT_TRUE(look.HasPlate());

    look.PreviewPlateText("   ");
    EXPECT_EQ(look.plateLongText->Text(), "TOLVANE") << "blanks show the plate's own text";
}

TEST_F(VehicleCustomizationBehaviourTest, WritesTheShaderContractOfEachLook) {
    Look& look = Spawn(VehicleID::Supra);
    // A reference to the live block, so it is read again after each preview without being fetched
    // anew.
    const PropertyBlock& paint = look.bodyPaintTargets.front().renderer->Properties(0);

    look.PreviewBodyColor(1);
    look.PreviewBodyFinish(static_cast<int>(BodyFinish::Metallic));
    // The two other colours follow from the base (0.78, 0.09, 0.10): the second is 0.55 times it,
    // with a red of 0.429, and the third four times, with a red of 3.12. The alpha stays 1 in each
    // of them and is not multiplied.
    EXPECT_EQ(paint.GetColor("_Color_1"), Color(0.78f, 0.09f, 0.10f, 1.0f));
    EXPECT_EQ(paint.GetColor("_Color_2"), Color(0.78f * 0.55f, 0.09f * 0.55f, 0.10f * 0.55f, 1.0f));
    EXPECT_EQ(paint.GetColor("_Color3"), Color(0.78f * 4.0f, 0.09f * 4.0f, 0.10f * 4.0f, 1.0f));
    // The chosen finish has its switch at 1 and the others are written as 0, so no earlier finish
    // shows through.
    EXPECT_EQ(paint.GetFloat("_metallicColor"), 1.0f);
    EXPECT_EQ(paint.GetFloat("_FlatColor"), 0.0f);
    EXPECT_EQ(paint.GetFloat("_Livery"), 0.0f);

    // A dual colour with no scheme falls back to the body colour.
    look.PreviewBodyColor(5);
    look.PreviewBodyFinish(static_cast<int>(BodyFinish::DualColor));
    EXPECT_EQ(paint.GetFloat("_FlatColor"), 1.0f);
    EXPECT_EQ(paint.GetColor("_Color_1"), Color(0.96f, 0.78f, 0.11f, 1.0f));

    // A livery past the list is no livery.
    look.PreviewBodyColor(0);
    look.PreviewBodyFinish(static_cast<int>(BodyFinish::Livery));
    look.PreviewLivery(99);
    // With body colour 0 and no usable livery nothing is left to override, so the block must be
    // emptied, not left with the yellow from before.
    EXPECT_TRUE(paint.IsEmpty());

    look.PreviewBodyFinish(static_cast<int>(BodyFinish::Matte));
    EXPECT_EQ(paint.GetFloat("_MatteColor"), 1.0f);
    EXPECT_FALSE(paint.GetColor("_Color_1")) << "the finish alone keeps the paint's own colours";

    look.PreviewNeonColor(2);
    EXPECT_TRUE(look.neonDecalsRoot->IsActive());
    const Color neon = *look.neonDecalRenderers.front()->SharedMaterial()->GetColor("_Color");
    // Both channels are above 1, so the colour has to reach the material without being clamped.
    EXPECT_NEAR(neon.g, 2.349f, 1e-4f);
    EXPECT_NEAR(neon.b, 2.61f, 1e-4f);

    look.PreviewRim(3);
    for (const auto& wheel : look.wheels) {
        for (std::size_t i = 0; i < wheel.rimVariants.size(); ++i) {
            // Rim values count the variants from one, so value 3 shows the variant at index 2 and
            // hides the others on each wheel.
            EXPECT_EQ(wheel.rimVariants[i]->IsActive(), i == 2);
        }
    }
    // Out of range hides every rim: kept, since other players may send such values.
    look.PreviewRim(40);
    for (const auto& wheel : look.wheels) {
        for (const auto& variant : wheel.rimVariants) {
            EXPECT_FALSE(variant->IsActive());
        }
    }
}

TEST_F(VehicleCustomizationBehaviourTest, TintsTheTyreSmokeAndPlaysItsPreviewWithSpinningRearWheels) {
    Look& look = Spawn(VehicleID::RX7);
    std::vector<ParticleSystem*> smoke;
    for (const auto& wheel : look.smokeWheelColliders) {
        for (const auto& system : wheel->allWheelParticles) {
            if (system && system->Name().starts_with("Vexo_WheelSlipAsphalt")) {
                smoke.push_back(&*system);
            }
        }
    }
    // The checks below read the first system, so an empty list has to stop the test here.
    ASSERT_GE(smoke.size(), 4u) << "one for each wheel on each smoking surface";
    // A copy taken before the tint, needed for comparing the alpha and for the way back.
    const ColorRange stock = smoke.front()->startColor;
    look.PreviewSmokeColor(1);
    EXPECT_EQ(smoke.front()->startColor.mode, ColorRange::Mode::TwoColors);
    EXPECT_NEAR(smoke.front()->startColor.min.r, 0.63f, 1e-4f);
    EXPECT_NEAR(smoke.front()->startColor.max.g, 0.12f, 1e-4f);
    // The tint changes the colour but keeps the stock alpha, so tinted smoke is as dense as
    // before.
    EXPECT_EQ(smoke.front()->startColor.max.a, stock.max.a);
    // Value 0 has to bring back the whole stock range, mode included, and not a tint that merely
    // looks like it.
    look.PreviewSmokeColor(0);
    EXPECT_EQ(smoke.front()->startColor, stock);

    look.SetSmokePreviewPlaying(true);
    RunFor(1.0);
    int particles = 0;
    for (ParticleSystem* system : smoke) {
        particles += system->ParticleCount();
    }
    // Two rear wheels at 8 a second make 16 in the one second run, and 14 leaves room for a late
    // first particle.
    EXPECT_GE(particles, 14) << "8 a second from each rear wheel";
    look.SetSmokePreviewPlaying(false);
    RunFrames(1);
    for (ParticleSystem* system : smoke) {
        // Turning the preview off clears the smoke already in the air, since one frame later none
        // may be left, instead of only stopping new particles.
        EXPECT_EQ(system->ParticleCount(), 0);
    }
}

} // namespace
} // namespace tolvane
