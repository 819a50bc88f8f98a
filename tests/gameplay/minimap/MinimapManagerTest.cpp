/*
 * Drives the real game to check what the minimap shows: the baked map under the car, its turning
 * with the view, markers at their places, the switch to a walker, and the map's release in the
 * garage. The fixture parks the car at a fixed pose and replaces the map's source of rotation with
 * a transform of its own, so positions can be worked out beforehand and do not depend on the chase
 * camera. Results are read from the widget after the game has run a little, mostly in radii of the
 * widget, which makes them independent of its size on screen.
 */
#include "gameplay/minimap/MinimapManager.h"
#include "engine/canvas/CanvasImage.h"
#include "engine/render/Texture.h"
#include "engine/scene/Resources.h"
#include "gameplay/minimap/MinimapMarker.h"
#include "gameplay/minimap/MinimapWidget.h"
#include "shell/scenes/CustomSceneManager.h"
#include "support/JourneyTest.h"
#include "vehicles/behaviours/MainVehicleBehaviour.h"
#include "vehicles/onfoot/OnFootModeController.h"
#include "vehicles/onfoot/PlayerCharacterController.h"

namespace tolvane {
namespace {

// Facing north, away from the world's origin in both directions, so a map that failed to follow
// the car would be visibly off.
const Pose Parked = Pose::Facing({-4.0f, 0.0f, -60.0f}, 0.0f);

/// Driving in the city, with the map turned by a heading of the test's own.
class MinimapManagerTest : public JourneyTest {
protected:
    MinimapManagerTest() {
        StartInGarage();
        Drive();
        game->Place(Parked);
        heading = &SceneObject::Create("Heading").GetTransform(); // once the game has cleared the world
        // From here on the map turns only when a test turns this transform.
        manager().rotationSource = heading;
        game->Run(0.5);
    }

    /// Into the city, past the rating popup that greets the player there.
    void Drive() {
        DriveIntoCity();
        if (game->ShowsView("RateUsPopup")) {
            game->Click("closeButton");
        }
    }

    static MinimapManager& manager() { return *MinimapManager::Instance(); }
    static MinimapWidget& widget() { return *MinimapWidget::Instance(); }

    /// A marker of its own colour, so that its icon can be told from the city's.
    MinimapMarker& AddMarker(Vec2 fromCar, bool clampToEdge, const Color& color) {
        // The second component of fromCar goes to world z. An offset of (-120, 0) from the parked
        // car gives the point (-124, 0, -60).
        const Vec3 place = Parked.position + Vec3(fromCar.x, 0.0f, fromCar.y);
        auto& marker = SceneObject::Create("TestMarker").AddComponent<MinimapMarker>();
        marker.GetTransform().SetPosition(place);
        marker.Configure(Sprite::Icon("star"), {28.0f, 28.0f}, color, clampToEdge, true);
        return marker;
    }

    /// In radii from the middle of the widget; none when it is not shown.
    static std::optional<Vec2> IconOf(const Color& color) {
        for (const CanvasImage* icon : widget().markersRoot->Object().GetComponentsInChildren<CanvasImage>()) {
            // Found by exact colour, so each colour passed to AddMarker must differ from those of
            // the other icons. Dividing by the radius puts the rim at length 1.
            if (icon->color == color) {
                return icon->GetRect().AnchoredPosition() / widget().Radius();
            }
        }
        return std::nullopt;
    }

    Transform* heading = nullptr;
};

// Works out the map's size and offset from the manager's own settings, then turns the view by a
// quarter.
TEST_F(MinimapManagerTest, ShowsTheBakedCityUnderTheCarAndTurnsItWithTheView) {
    ASSERT_TRUE(manager().MapLoaded());
    EXPECT_EQ(widget().CurrentMap(), Resources::Load<Texture>("MinimapBaked"));
    EXPECT_TRUE(widget().mapImage->IsEnabled());
    EXPECT_TRUE(widget().playerArrow->Object().IsActiveInHierarchy());

    // The whole map spans so many view diameters, and the car's place on it lies under the middle.
    const float radius = widget().Radius();
    const float ratio = manager().areaSize / manager().viewWorldDiameter;
    EXPECT_NEAR(widget().mapImage->GetRect().Size().x, 2.0f * radius * ratio, 0.01f);
    const Vec3 car = game->Car()->GetTransform().Position();
    // Half the view diameter in metres fills one radius, and the map moves opposite to the car.
    // With 150 m to a radius, a car at (-4, -60) shifts the map by (0.03, 0.4) radii, to the right
    // and up.
    const Vec2 expected = -Vec2(car.x, car.z) / (manager().viewWorldDiameter / 2.0f) * radius;
    EXPECT_NEAR(glm::distance(widget().mapImage->GetRect().AnchoredPosition(), expected), 0.0f, 0.01f);

    // Looking east, east is up and the car, which faces north, points left.
    heading->SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
    game->Run(0.1);
    EXPECT_NEAR(widget().mapPivot->GetTransform().LocalEulerAngles().z, 90.0f, 0.1f);
    EXPECT_NEAR(widget().playerArrow->GetTransform().LocalEulerAngles().z, 90.0f, 0.1f);
}

TEST_F(MinimapManagerTest, PutsMarkersWhereTheyAreStickingToTheRimOrVanishingBeyondIt) {
    struct Case {
        const char* what;
        Vec2 fromCar; // m, east and north
        bool clampToEdge;
        std::optional<Vec2> shownAt; // radii, right and up
    };
    // One radius stands for 150 m, so 120 m gives 0.8 and 165 m gives 1.1. An unclamped icon
    // remains until it lies wholly outside, somewhere between 1.1 and 170 / 150 = 1.13. A clamped
    // one is held at 0.92, which leaves a marker at 0.8 untouched.
    const Case cases[]{
        {"on the rim", {0.0f, 150.0f}, false, Vec2(0.0f, 1.0f)},
        {"well inside", {-120.0f, 0.0f}, false, Vec2(-0.8f, 0.0f)},
        {"half cut by the rim", {0.0f, -165.0f}, false, Vec2(0.0f, -1.1f)},
        {"wholly beyond the rim", {0.0f, -170.0f}, false, std::nullopt},
        {"far off, held at the rim", {1000.0f, 0.0f}, true, Vec2(0.92f, 0.0f)},
        {"near, at its true place", {0.0f, 120.0f}, true, Vec2(0.0f, 0.8f)},
    };
    // The index goes into the blue channel, giving the six rows values from 0 to 0.5 and each icon
    // a colour of its own.
    const auto colorOf = [](std::size_t index) { return Color(0.5f, 0.0f, static_cast<float>(index) / 10.0f, 1.0f); };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        AddMarker(cases[i].fromCar, cases[i].clampToEdge, colorOf(i));
    }
    game->Run(0.1);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& row = cases[i];
        SCOPED_TRACE(row.what);
        const std::optional<Vec2> shown = IconOf(colorOf(i));
        // Has to stop the test on a mismatch: past this point a shown icon means that the row has
        // a place to compare with.
        ASSERT_EQ(shown.has_value(), row.shownAt.has_value());
        if (shown) {
            EXPECT_NEAR(glm::distance(*shown, *row.shownAt), 0.0f, 0.02f);
        }
    }

    // Markers turn with the map: looking west, a marker to the north lies to the right.
    heading->SetLocalEulerAngles({0.0f, 270.0f, 0.0f});
    game->Run(0.1);
    EXPECT_NEAR(glm::distance(*IconOf(colorOf(0)), Vec2(1.0f, 0.0f)), 0.0f, 0.02f);
}

TEST_F(MinimapManagerTest, ListsAMarkerOnceWhileItIsEnabled) {
    const int before = manager().ActiveMarkers();
    MinimapMarker& marker = AddMarker({10.0f, 10.0f}, false, Color::Red);
    // The marker is on the list already through being enabled, so this second registration must
    // change nothing.
    MinimapManager::RegisterMarker(&marker);
    EXPECT_EQ(manager().ActiveMarkers(), before + 1);
    marker.SetEnabled(false);
    // The count drops at once, while the icon is looked for only after the game has run and the
    // widget has caught up.
    EXPECT_EQ(manager().ActiveMarkers(), before);
    game->Run(0.1);
    EXPECT_FALSE(IconOf(Color::Red));
}

// The map's middle passes from the car to the character on foot, and the car gets an icon of its
// own for as long as it is left.
TEST_F(MinimapManagerTest, FollowsTheWalkerAndMarksTheCarThatWasLeft) {
    const Ref<OnFootModeController> onFoot = OnFootModeController::Instance();
    game->PressKey("E");
    ASSERT_TRUE(game->RunUntil([&] { return onFoot->IsOnFoot(); }, 10.0));
    game->Run(1.0);

    const Vec3 walker = onFoot->Character()->GetTransform().Position();
    const Vec2 expected = -Vec2(walker.x, walker.z) / (manager().viewWorldDiameter / 2.0f) * widget().Radius();
    EXPECT_NEAR(glm::distance(widget().mapImage->GetRect().AnchoredPosition(), expected), 0.0f, 0.5f);
    const Vec3 car = game->Car()->GetTransform().Position();
    const std::optional<Vec2> parked = IconOf(manager().localVehicleIconColor);
    ASSERT_TRUE(parked);
    // Measured from the walker and not from the car's old pose, again with 150 m to a radius.
    EXPECT_NEAR(glm::distance(*parked, Vec2(car.x - walker.x, car.z - walker.z) / 150.0f), 0.0f, 0.02f);

    game->PressKey("E");
    ASSERT_TRUE(game->RunUntil([&] { return !onFoot->IsOnFoot(); }, 10.0));
    game->Run(0.2);
    EXPECT_FALSE(IconOf(manager().localVehicleIconColor));
}

TEST_F(MinimapManagerTest, KeepsTheLastViewWhenItShowsNoGround) {
    const Vec2 before = widget().mapImage->GetRect().AnchoredPosition();
    // A diameter of 0 would be a division by zero in the map's scale. The car is then moved 120 m
    // north, which would normally shift the map by 0.8 radii, so an unchanged position shows that
    // the update was skipped.
    manager().viewWorldDiameter = 0.0f;
    game->Place(Pose::Facing({-4.0f, 0.0f, 60.0f}, 0.0f));
    game->Run(0.5);
    EXPECT_EQ(widget().mapImage->GetRect().AnchoredPosition(), before);
}

TEST_F(MinimapManagerTest, LetsTheMapGoInTheGarageAndBakesItAgainForTheNextDrive) {
    // A weak reference, so the test does not itself keep the texture alive. Its expiry shows that
    // nobody else holds the map either, not just that the widget has dropped it.
    const std::weak_ptr<Texture> first = widget().CurrentMap();
    CustomSceneManager::Instance()->LoadMainMenuScene();
    game->UntilView("MainMenuScreen");
    game->Run(1.0);
    EXPECT_FALSE(widget().CurrentMap());
    EXPECT_TRUE(first.expired());

    Drive();
    EXPECT_TRUE(MinimapManager::Instance()->MapLoaded());
    EXPECT_TRUE(widget().CurrentMap());
}

// The folder is matched without regard to case, backslashes become slashes, and only the last
// extension is cut, so City.v2.png keeps its .v2. A path without such a folder gives an empty
// name.
TEST(MinimapResource, IsNamedAfterWhatFollowsTheResourcesFolder) {
    EXPECT_EQ(MinimapManager::ResourceNameOf("assets/minimap/Resources/MinimapBaked.png"), "MinimapBaked");
    EXPECT_EQ(MinimapManager::ResourceNameOf("Assets\\Art\\resources\\Maps\\City.v2.png"), "Maps/City.v2");
    EXPECT_EQ(MinimapManager::ResourceNameOf("assets/minimap/MinimapBaked.png"), "");
}

} // namespace
} // namespace tolvane
