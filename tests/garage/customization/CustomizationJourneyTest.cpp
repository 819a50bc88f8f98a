/*
 * Plays the garage's customization screen as a player would, with clicks, keys, fingers and
 * typing, from preview to purchase. A journey usually starts the garage, sets the gold, opens the
 * screen, enters a category and picks an item, which changes the car on show but not the save
 * until it is bought. Results are checked in three places that have to agree: the value the car
 * shows, the save with its gold and owned items, and the reported purchase events. Gold is counted
 * from the 5000 that the fixture puts in unless a test asks for another sum.
 */
#include "engine/canvas/CanvasImage.h"
#include "engine/canvas/CanvasQuery.h"
#include "engine/canvas/CanvasRect.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/TextField.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Transform.h"
#include "garage/customization/CustomizationScreen.h"
#include "garage/customization/CustomizationWidgets.h"
#include "garage/customization/VehicleCustomizationBehaviour.h"
#include "garage/garage/GarageManager.h"
#include "shell/remoteconfig/VarnexConfigCache.h"
#include "shell/save/SaveManager.h"
#include "support/JourneyTest.h"
#include "ui/widgets/EnhancedButton.h"
#include "vehicles/behaviours/MainVehicleBehaviour.h"

namespace tolvane {
namespace {

using testing::HasSubstr;
using testing::IsEmpty;
using Aspect = VehicleCustomizationAspect;

/// The customization screen, played on the garage's first car, which every player owns.
class CustomizationJourney : public JourneyTest {
protected:
    static constexpr VehicleID Car = VehicleID::Supra;
    static constexpr int Gold = 5000;

    // The gold is set after the garage has started, so it replaces whatever balance the start left
    // in the save, and before the screen opens, so offers are judged against it.
    void OpenCustomization(int gold = Gold) {
        StartInGarage();
        SaveManager::SetGold(gold);
        game->Run(1.5);
        game->Click("customizeButton");
        game->UntilView("CustomizationScreen", 5.0);
    }

    // Works only from the stage that lists the categories. The 0.8 seconds let the change of stage
    // finish, the camera's move included, before the caller clicks an item.
    void Enter(std::string_view category) {
        game->Click(category);
        game->Run(0.8);
    }

    // Asked afresh on each call, so the answer is for the car the garage shows now, also after
    // StartInGarage has run a second time.
    static VehicleCustomizationBehaviour& Look() {
        return *GarageManager::Instance()
                    ->CurrentVehicleBehaviour()
                    ->Object()
                    .GetComponent<VehicleCustomizationBehaviour>();
    }

    // Anything but exactly one field gives a marker text, so a comparison fails with a readable
    // message instead of reaching into an empty list.
    std::string PlateField() const {
        const std::vector<SceneObject*> found = game->Find("plateTextInput");
        return found.size() == 1 ? found.front()->GetComponent<TextField>()->Text() : std::string("(no field)");
    }

    /// Where a button stands, in pixels from the top left.
    Vec2 PlaceOf(std::string_view name) const {
        const std::vector<SceneObject*> found = game->Find(name);
        EXPECT_EQ(found.size(), 1u) << name;
        const Rect rect = found.front()->GetComponent<CanvasRect>()->ScreenRect();
        // Canvas rects count y upwards from the bottom and pointers count it downwards from the
        // top, so the centre is turned over: a centre 100 above the bottom of a 720 high screen is
        // at y 620.
        return {rect.x + rect.width / 2.0f, static_cast<float>(Screen::Height()) - (rect.y + rect.height / 2.0f)};
    }
};

TEST_F(CustomizationJourney, PreviewingAndLeavingChargesNothingAndRestoresTheLook) {
    OpenCustomization();
    Enter("colorsCategoryButton");
    game->Click("Item 3");
    EXPECT_EQ(Look().ShownValue(Aspect::BodyColor), 3);
    EXPECT_TRUE(Offers("buyGoldButton"));
    EXPECT_TRUE(game->ShowsText("Pearl White"));

    // Glass is another strip of the same category. Only one unpaid preview is kept across strips
    // here, so the body goes back to its saved colour 0 while the glass takes 2.
    game->Click("glassColorButton");
    game->Click("Item 2");
    EXPECT_EQ(Look().ShownValue(Aspect::BodyColor), 0) << "another strip drops the first preview";
    EXPECT_EQ(Look().ShownValue(Aspect::GlassColor), 2);

    // Escape goes back one stage at a time: from the strips to the categories, and from there to
    // the main menu. Leaving a category without buying drops its preview, so the glass is back at
    // 0 before the rims are tried.
    game->PressKey("Escape");
    game->Run(0.6);
    EXPECT_EQ(Look().ShownValue(Aspect::GlassColor), 0);
    EXPECT_TRUE(Offers("rimsCategoryButton"));
    Enter("rimsCategoryButton");
    game->Click("Item 4");
    EXPECT_EQ(Look().ShownValue(Aspect::Rim), 4);
    game->PressKey("Escape");
    game->Run(0.6);
    game->PressKey("Escape");
    game->UntilView("MainMenuScreen", 3.0);
    // The rim is read after the screen has closed, so this also covers the car that the main menu
    // shows.
    EXPECT_EQ(Look().ShownValue(Aspect::Rim), 0);
    EXPECT_EQ(SaveManager::Gold(), Gold);
    EXPECT_FALSE(SaveManager::IsCustomizationOwned(Car, Aspect::Rim, 4));
    EXPECT_TRUE(Reported("customization_purchase").empty());
}

TEST_F(CustomizationJourney, TheCategoriesAndPaintPartsAreNamedAtOneSize) {
    // A caption too long for its button is set smaller, and would then stand out among its neighbours.
    const auto shrunk = [this](std::string_view panel) {
        std::vector<std::string> found;
        for (const Label* label : game->Find(panel).at(0)->GetComponentsInChildren<Label>()) {
            const std::span glyphs = label->Layout().Glyphs();
            // Compares the size the glyphs were laid out at with the size the style asks for. The
            // 0.01 allows for rounding, and a label without glyphs has no size to compare. The
            // captions are returned rather than a count, so a failure names the ones that do not
            // fit.
            if (!glyphs.empty() && glyphs.front().size < label->Style().size - 0.01f) {
                found.push_back(label->PlainText());
            }
        }
        return found;
    };
    OpenCustomization();
    EXPECT_THAT(shrunk("stage1Root"), IsEmpty());
    Enter("colorsCategoryButton");
    EXPECT_THAT(shrunk("colorToggleRoot"), IsEmpty());
}

TEST_F(CustomizationJourney, ThePreviewedCarStandsClearOfThePaintPartsAndTheOfferOnEveryScreen) {
    // Where the car's corners are drawn, in pixels from the left, at the height of its waist.
    const auto span = [] {
        // Camera and car are fetched on each call, because the view moves between measurements.
        const Camera& camera = *Camera::Main();
        const Transform& car = GarageManager::Instance()->CurrentVehicleBehaviour()->GetTransform();
        float left = math::Infinity;
        float right = -math::Infinity;
        // Takes four corners, 2.3 ahead and behind and 0.95 to each side of the car's position.
        // Which of them is outermost on the screen depends on the angle of the camera, so each is
        // projected and the smallest and largest x are kept.
        for (const float along : {-2.3f, 2.3f}) {
            for (const float across : {-0.95f, 0.95f}) {
                const Vec3 corner = car.Position() + car.Forward() * along + car.Right() * across + Vec3(0, 0.7f, 0);
                const float x = camera.WorldToScreen(corner).x;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        return std::pair{left, right};
    };
    const auto edgeOf = [this](std::string_view panel) {
        return game->Find(panel).at(0)->GetComponent<CanvasRect>()->ScreenRect();
    };
    // The size is set through static calls and would carry on past this test, so the one found
    // here is put back at the end.
    const IVec2 before = Screen::Size();
    OpenCustomization();
    Enter("colorsCategoryButton");
    // The side views, and the parts seen from a corner.
    for (const char* part : {"caliperColorButton", "smokeColorButton", "rimColorButton", "glassColorButton"}) {
        // Three shapes, about 1.78, 1.33 and 2.37 wide for a height of 1. The narrowest, 1024 by
        // 768, leaves the least room between the two panels.
        for (const IVec2& size : {IVec2(1280, 720), IVec2(1024, 768), IVec2(2560, 1080)}) {
            Screen::SetSize(size);
            game->Run(0.2);
            // The part is chosen again after each change of size, so its view is framed for the
            // new shape. An item not yet owned is then picked to bring up the offer, because the
            // car has to clear both panels at once.
            game->Click(part);
            game->Click("Item 3");
            game->Run(1.0);
            // Stops here when there is no offer, since the edge of the purchase panel would then
            // say nothing about the room left for the car.
            ASSERT_TRUE(Offers("buyGoldButton")) << part;
            const auto [left, right] = span();
            // The car's leftmost point must lie to the right of the paint panel's right edge, and
            // its rightmost point to the left of the offer's left edge.
            EXPECT_GT(left, edgeOf("colorToggleRoot").Max().x) << part << " at " << size.x << "x" << size.y;
            EXPECT_LT(right, edgeOf("purchaseRoot").Min().x) << part << " at " << size.x << "x" << size.y;
        }
    }
    Screen::SetSize(before);
}

TEST_F(CustomizationJourney, TheCameraKeepsThePartBeingEditedInViewUntilThePlayerTurnsIt) {
    const auto eye = [] { return Camera::Main()->GetTransform().Position(); };
    OpenCustomization();
    for (const char* category : {"rimsCategoryButton", "colorsCategoryButton", "platesCategoryButton"}) {
        Enter(category);
        // Taken after the 0.8 seconds in Enter, when the camera has to be at rest already; a move
        // still going on would count as drift below.
        const Vec3 framed = eye();
        // Eight seconds pass without input, long enough for a slow idle turn to show as more than
        // 0.01 of movement.
        game->Run(8.0);
        EXPECT_LT(glm::length(eye() - framed), 0.01f) << category;
        game->PressKey("Escape");
        game->Run(0.8);
    }
}

TEST_F(CustomizationJourney, WhatIsBoughtStaysOnTheCarAfterARestartAndInTheCity) {
    OpenCustomization();
    Enter("colorsCategoryButton");
    game->Click("Metallic");
    game->Click("Item 3");
    // Colour and finish leave in one press for 500 together, which takes 5000 down to 4500. The
    // 600 for the neon then leaves 3900.
    game->Click("buyGoldButton");
    EXPECT_EQ(SaveManager::Gold(), Gold - 500);
    EXPECT_EQ(SaveManager::GetSelectedCustomization(Car, Aspect::BodyColor), 3);
    EXPECT_EQ(SaveManager::GetSelectedCustomization(Car, Aspect::BodyFinish), static_cast<int>(BodyFinish::Metallic));
    EXPECT_FALSE(Offers("buyGoldButton"));

    game->Click("neonColorButton");
    game->Click("Item 2");
    game->Click("buyGoldButton");
    EXPECT_EQ(SaveManager::Gold(), Gold - 500 - 600);
    game->PressKey("Escape");
    game->Run(0.6);
    game->PressKey("Escape");
    game->UntilView("MainMenuScreen", 3.0);
    EXPECT_EQ(Look().ShownValue(Aspect::NeonColor), 2) << "leaving keeps what was bought";

    // Starting again stands for the restart: the look now has to come from the save, as nothing is
    // previewed or bought from here on.
    StartInGarage();
    EXPECT_EQ(Look().ShownValue(Aspect::BodyColor), 3);
    EXPECT_EQ(Look().ShownValue(Aspect::BodyFinish), static_cast<int>(BodyFinish::Metallic));
    DriveIntoCity();
    // The car in the city is reached through the game and not through the garage, so it shows that
    // the saved look is applied there too.
    auto* inCity = game->Car()->Object().GetComponent<VehicleCustomizationBehaviour>();
    ASSERT_NE(inCity, nullptr);
    EXPECT_EQ(inCity->ShownValue(Aspect::BodyColor), 3);
    EXPECT_EQ(inCity->ShownValue(Aspect::NeonColor), 2);
    // The shown value alone would not prove that the glow is lit, so the object that carries it is
    // checked as well.
    EXPECT_TRUE(inCity->neonDecalsRoot->IsActive());
    EXPECT_EQ(SaveManager::Gold(), Gold - 1100);

    const auto purchases = Reported("customization_purchase");
    // Two presses make two events. The first stands for colour and finish together and names the
    // colour.
    ASSERT_EQ(purchases.size(), 2u);
    EXPECT_THAT(purchases[0].dump(), HasSubstr("\"BodyColor\""));
    EXPECT_THAT(purchases[0].dump(), HasSubstr("\"gold\""));
}

TEST_F(CustomizationJourney, TooLittleGoldKeepsTheOfferOpenAndSaysWhy) {
    // One short of the 500 that a body colour took in the purchase test, so the refusal is checked
    // right at the limit.
    OpenCustomization(499);
    Enter("colorsCategoryButton");
    game->Click("Item 5");
    game->Click("buyGoldButton");
    game->UntilText("Not enough gold", 2.0);
    EXPECT_EQ(SaveManager::Gold(), 499);
    EXPECT_FALSE(SaveManager::IsCustomizationOwned(Car, Aspect::BodyColor, 5));
    EXPECT_TRUE(Offers("buyGoldButton"));
    EXPECT_EQ(Look().ShownValue(Aspect::BodyColor), 5) << "the preview stays";
}

TEST_F(CustomizationJourney, RapidClicksOnBuyChargeTheGoldOnce) {
    OpenCustomization();
    Enter("rimsCategoryButton");
    game->Click("Item 6");
    // Read before the first press, because the button goes away once the item is bought and could
    // not be found again.
    const Vec2 buy = PlaceOf("buyGoldButton");
    // Two fingers take turns so that one goes down in the same frame in which the other comes up.
    // Four rounds make eight presses on the same spot, most of them after the purchase has gone
    // through.
    for (int press = 0; press < 4; ++press) {
        game->Finger(7, PointerPhase::Down, buy);
        game->RunFrame();
        game->Finger(7, PointerPhase::Up, buy);
        game->Finger(8, PointerPhase::Down, buy);
        game->RunFrame();
        game->Finger(8, PointerPhase::Up, buy);
    }
    // The keyboard is a second way to press a button, so Return must not buy again either.
    game->PressKey("Return");
    game->PressKey("Return");
    game->Run(0.5);
    // A single rim costs 750, so 4250 is left; a second charge would leave 3500.
    EXPECT_EQ(SaveManager::Gold(), Gold - 750);
    EXPECT_TRUE(SaveManager::IsCustomizationOwned(Car, Aspect::Rim, 6));
    EXPECT_EQ(Reported("customization_purchase").size(), 1u);
}

TEST_F(CustomizationJourney, AnAdThatIsNotWatchedToTheEndGrantsNothing) {
    options.adOutcome = AdOutcome::Skip;
    OpenCustomization();
    Enter("colorsCategoryButton");
    game->Click("smokeColorButton");
    game->Run(0.5);
    // The smoke plays as soon as its strip is open, before an item has been picked.
    EXPECT_TRUE(Look().IsSmokePreviewPlaying());
    game->Click("Item 4");
    game->Click("watchAdButton");
    game->UntilText("Rewarded ad was not completed", 10.0);
    // Waits for the offer to come back rather than checking at once, because the toast may be up
    // some frames before the button can be used again.
    EXPECT_TRUE(game->RunUntil([&] { return Offers("watchAdButton"); }, 5.0));
    EXPECT_FALSE(SaveManager::IsCustomizationOwned(Car, Aspect::SmokeColor, 4));
    EXPECT_EQ(SaveManager::Gold(), Gold);
}

TEST_F(CustomizationJourney, AWatchedAdGrantsWhatWasOnOfferWhenItStarted) {
    options.adOutcome = AdOutcome::Instant;
    OpenCustomization();
    Enter("colorsCategoryButton");
    game->Click("Livery");
    game->Click("Item 2");
    game->Click("watchAdButton");
    // The grant may come some time after the click, so the save is polled for up to ten seconds.
    EXPECT_TRUE(game->RunUntil([&] { return SaveManager::IsCustomizationOwned(Car, Aspect::Livery, 2); }, 10.0));
    // The livery is granted together with its finish. With the livery alone selected, the save
    // would keep another finish and the car would not show what was earned.
    EXPECT_EQ(SaveManager::GetSelectedCustomization(Car, Aspect::BodyFinish), static_cast<int>(BodyFinish::Livery));
    EXPECT_EQ(SaveManager::Gold(), Gold);
    const auto purchases = Reported("customization_purchase");
    ASSERT_EQ(purchases.size(), 1u);
    // The event names the ad as the means of payment, where a purchase with gold says "gold".
    EXPECT_THAT(purchases[0].dump(), HasSubstr("\"rewarded_ads\""));
}

TEST_F(CustomizationJourney, ThePlateDesignTextAndColourAreBoughtAsOneBasket) {
    OpenCustomization();
    Enter("platesCategoryButton");
    EXPECT_EQ(PlateField(), "TOLVANE") << "the field shows the plate as it is";
    game->Click("plateTextInput");
    // Typing after the click replaces the default text instead of adding to it, and small letters
    // become capitals: "abc" over "TOLVANE" gives "ABC".
    game->Type("abc");
    game->Run(0.3);
    EXPECT_TRUE(game->ShowsText("ABC"));
    // The lettering on the car follows the field before anything is paid for, like the preview of
    // any other item.
    EXPECT_EQ(Look().plateLongText->Text(), "ABC");
    EXPECT_TRUE(game->ShowsText("Text \"ABC\""));
    game->Click("Item 2");
    // Text and design are added up in one offer of 650, so 4350 is left after a single press. The
    // report still has one event for each of the two parts.
    EXPECT_TRUE(game->ShowsText("650"));
    game->Click("buyGoldButton");
    EXPECT_EQ(SaveManager::Gold(), Gold - 650);
    EXPECT_EQ(SaveManager::GetPlateText(Car), "ABC");
    EXPECT_EQ(SaveManager::GetSelectedCustomization(Car, Aspect::Plate), 2);
    EXPECT_FALSE(Offers("buyGoldButton"));
    EXPECT_EQ(Reported("customization_purchase").size(), 2u);

    game->PressKey("Escape");
    Enter("platesCategoryButton");
    // The field is filled again on entering the category, this time from the save and not from the
    // default.
    EXPECT_EQ(PlateField(), "ABC") << "and the saved text when there is one";
}

TEST_F(CustomizationJourney, TheLetteringColourShowsItsKnobWholeWherePicked) {
    OpenCustomization();
    Enter("platesCategoryButton");
    // PlaceOf counts y downwards, so minus 60 in both directions below leads up and to the left.
    const Vec2 square = PlaceOf("textColorPalette");
    for (const Vec2& picked : {square, square + Vec2(-60.0f, -60.0f)}) { // the middle, then near the top left corner
        for (const PointerPhase phase : {PointerPhase::Down, PointerPhase::Up}) {
            game->Finger(Pointer::MouseId, phase, picked);
            game->RunFrame();
        }
        // Found by what can be seen of it: a mask cutting into the knob would move this centre
        // away from the centre of its whole rect, which is compared below.
        const std::optional<CanvasQuery::Target> knob = CanvasQuery::Find("knob");
        ASSERT_TRUE(knob);
        EXPECT_NEAR(glm::distance(PlaceOf("knob"), picked), 0.0f, 1.0f);
        const Rect drawn = knob->object->GetComponent<CanvasRect>()->ScreenRect();
        EXPECT_NEAR(glm::distance(knob->center, drawn.Center()), 0.0f, 0.5f) << "nothing of it is masked away";
        const Visual& look = *knob->object->GetComponent<CanvasImage>();
        // A knob in the right place but faded out would pass the checks on its position, so its
        // alpha times its opacity must be above one half.
        EXPECT_GT(look.color.a * look.opacity, 0.5f);
    }
}

TEST_F(CustomizationJourney, TheLetteringColourKnobIsTakenWhereverItIsDrawnEvenInACorner) {
    OpenCustomization();
    Enter("platesCategoryButton");
    ColorPaletteWidget& palette = *game->Find("textColorPalette").at(0)->GetComponent<ColorPaletteWidget>();
    const Vec2 middle = PlaceOf("textColorPalette");
    // The radius is measured on the screen, so the points on the knob below fit whatever scale the
    // canvas has.
    const float radius = game->Find("knob").at(0)->GetComponent<CanvasRect>()->ScreenRect().width / 2.0f;
    // White is the top left corner, where three quarters of the knob stand outside the square: its centre, a point of
    // it outside the square, and one inside.
    for (const Vec2& onKnob : {Vec2(0.0f), Vec2(-0.6f, -0.6f) * radius, Vec2(0.6f, 0.6f) * radius}) {
        SCOPED_TRACE(testing::PrintToString(onKnob));
        // Set anew for each grab, because the drag before left the knob in the middle.
        palette.SetColorWithoutNotify(Color::White);
        game->RunFrame();
        const Vec2 knob = PlaceOf("knob");
        // 0.6 of the radius in both directions is about 0.85 of it from the centre, so the point
        // is still on the round knob.
        game->Finger(Pointer::MouseId, PointerPhase::Down, knob + onKnob);
        game->RunFrame();
        game->Finger(Pointer::MouseId, PointerPhase::Move, middle);
        game->RunFrame();
        game->Finger(Pointer::MouseId, PointerPhase::Up, middle);
        game->RunFrame();
        // The centre of the knob ends under the finger wherever the knob was grabbed; the distance
        // at the moment of the grab is not carried along.
        EXPECT_NEAR(glm::distance(PlaceOf("knob"), middle), 0.0f, 1.0f) << "dragged to the middle";
        EXPECT_NE(palette.Current(), Color::White);
    }
}

TEST_F(CustomizationJourney, BlankPlateTextIsNoTextAndTypedTagsStayText) {
    OpenCustomization();
    Enter("platesCategoryButton");
    game->Click("plateTextInput");
    game->Type("   ");
    game->Run(0.3);
    EXPECT_FALSE(Offers("buyGoldButton")) << "blanks would be charged and then read back as the default";
    EXPECT_EQ(Look().plateLongText->Text(), "TOLVANE");

    // Takes out the three blanks, one for each press, so the next text starts from an empty field.
    for (int i = 0; i < 3; ++i) {
        game->PressKey("Backspace");
    }
    // Tags get capitals like other letters, and both the plate and the summary must print them as
    // characters instead of reading them as a style.
    game->Type("<b>x");
    game->Run(0.3);
    EXPECT_EQ(Look().plateLongText->Text(), "<B>X");
    EXPECT_TRUE(game->ShowsText("Text \"<B>X\"")) << "the summary shows the tags as typed";
}

TEST_F(CustomizationJourney, ABasketThatTheConfigurationMakesFreeCanStillBeApplied) {
    Start();
    // Written after Start and before the garage opens, so the free prices are in the cache by the
    // time the offer is worked out.
    VarnexConfigCache::Set("CustomizationConfig",
                           R"({"PlatePrice": 0, "PlateTextPrice": 0, "PlateTextColorPrice": 0})");
    VarnexConfigCache::Save();
    OpenCustomization();
    Enter("platesCategoryButton");
    game->Click("plateTextInput");
    game->Type("free");
    game->Run(0.3);
    // A price of 0 is not the same as nothing to buy: the offer has to depend on whether something
    // was changed, or the free text could never be applied.
    ASSERT_TRUE(Offers("buyGoldButton"));
    game->Click("buyGoldButton");
    EXPECT_EQ(SaveManager::GetPlateText(Car), "FREE");
    EXPECT_EQ(SaveManager::Gold(), Gold);
}

} // namespace
} // namespace tolvane

namespace tolvane {
namespace {

TEST_F(CustomizationJourney, ACarThatFailedToLoadLeavesTheCarStillOnShowAlone) {
    StartInGarage();
    // A template without a car in it: the garage keeps showing the car before.
    Resources::RegisterTemplate("Vehicles/" + ToString(VehicleID::SilviaS15), [](SceneObject&) {});
    // The garage is stepped through with the arrow key below, and these three are made owned first
    // so that they follow the player's first car.
    for (const VehicleID id : {VehicleID::GTR_R35, VehicleID::RX7, VehicleID::SilviaS15}) {
        SaveManager::AddOwned(id);
    }
    SaveManager::SetGold(Gold);
    game->Run(1.5);
    for (int step = 0; step < 3; ++step) {
        game->PressKey("Right");
        game->Run(1.0);
    }
    // The state this test needs: the garage has moved on to the SilviaS15, while the car on show
    // is still the RX7 from one step before.
    ASSERT_EQ(GarageManager::Instance()->CurrentVehicleId(), VehicleID::SilviaS15);
    const Ref<MainVehicleBehaviour> shown = GarageManager::Instance()->CurrentVehicleBehaviour();
    ASSERT_EQ(shown->vehicleID, VehicleID::RX7);

    game->Click("customizeButton");
    game->UntilView("CustomizationScreen", 5.0);
    Enter("colorsCategoryButton");
    game->Click("Item 4");
    EXPECT_EQ(shown->Object().GetComponent<VehicleCustomizationBehaviour>()->ShownValue(Aspect::BodyColor), 0)
        << "a preview for one car went onto another";
    game->Click("buyGoldButton");
    // The purchase goes by the selected car and not by the one on show, so the SilviaS15 gets
    // colour 4 in the save and the RX7 keeps 0 both there and on its paint.
    EXPECT_EQ(SaveManager::GetSelectedCustomization(VehicleID::SilviaS15, Aspect::BodyColor), 4);
    EXPECT_EQ(SaveManager::GetSelectedCustomization(VehicleID::RX7, Aspect::BodyColor), 0);
    EXPECT_EQ(shown->Object().GetComponent<VehicleCustomizationBehaviour>()->ShownValue(Aspect::BodyColor), 0);
    EXPECT_TRUE(log.Contains("Failed to load template"));
}

} // namespace
} // namespace tolvane
