/*
 * Builds each car of the catalogue and each traffic body, then measures the result against its
 * specification: size, triangle counts, lamp and wheel positions, and room for the wheels. One
 * test draws a single wheel twice, with and without its rules for hiding parts, and compares the
 * pixels. The checks loop over whole lists, so a new car is covered as soon as it is in the
 * catalogue, and `SCOPED_TRACE` or the failure message tells which one failed.
 */
#include "content/cars/CarGeometry.h"
#include "content/cars/CarParts.h"
#include "content/cars/TrafficModels.h"
#include "content/cars/WheelModels.h"
#include "engine/host/Host.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/LodGroup.h"
#include "engine/render/MeshRenderer.h"
#include "support/EngineTest.h"

namespace tolvane {
namespace {

using CarDesignTest = EngineTest;

// Counts what a level puts on screen: switched-off drawables and those that only cast shadows are
// left out. The cast throws if a counted drawable is not a `MeshRenderer`.
int ShownTriangles(const LodGroup::Level& level) {
    int triangles = 0;
    for (const Ref<Drawable>& drawable : level.renderers) {
        if (drawable->IsActiveAndEnabled() && drawable->shadows != Shadows::Only) {
            triangles += dynamic_cast<MeshRenderer&>(*drawable).mesh->TriangleCount();
        }
    }
    return triangles;
}

// A normal that is zero or not a number also fails, because its length does not compare greater
// than 0.99.
bool IsSound(const Mesh& mesh) {
    return !mesh.indices.empty() &&
           std::ranges::all_of(mesh.positions, [](const Vec3& point) { return math::IsFinite(point); }) &&
           std::ranges::all_of(mesh.normals, [](const Vec3& normal) { return glm::length(normal) > 0.99f; });
}

TEST_F(CarDesignTest, EveryCarFillsTheSizeThatItsChassisHasWithinTheTriangleBudget) {
    for (const CarSpec& spec : CarCatalog::All()) {
        SCOPED_TRACE(spec.displayName);
        SceneObject& car = SceneObject::Create("Car");
        const CarParts parts = BuildDisplayCar(car, spec);

        Bounds body;
        for (const Ref<MeshRenderer>& renderer : parts.dentable) {
            // An assertion rather than an expectation: a broken mesh ends the test before its
            // bounds can distort the sizes measured below.
            ASSERT_TRUE(IsSound(*renderer->mesh)) << renderer->Name();
            body.Include(renderer->WorldBounds());
        }
        const CarDimensions& size = spec.dimensions;
        EXPECT_NEAR(body.max.z, size.NoseZ(), 0.12f);
        EXPECT_NEAR(body.min.z, size.TailZ(), 0.12f);
        EXPECT_NEAR(body.max.y, size.height, 0.13f);
        // The body is centred on x = 0, so its side lies at half the width: for a 1.8 m wide car,
        // between 0.7 and 1.1 m.
        EXPECT_NEAR(body.max.x, size.width / 2.0f, 0.2f);
        EXPECT_GT(body.min.y, 0.08f);

        // Off the near level the wheels stay on the coarse body, at less than half the near cost.
        const auto& levels = car.GetComponent<LodGroup>()->levels;
        // Has to stop the test on failure, since the lines below index all three levels.
        ASSERT_EQ(levels.size(), 3u);
        EXPECT_LT(ShownTriangles(levels[0]), 15000);
        // A near level of 12000 triangles, for example, allows fewer than 6000 here.
        EXPECT_LT(ShownTriangles(levels[1]), ShownTriangles(levels[0]) / 2);
        EXPECT_LT(ShownTriangles(levels[2]), 1500);
        for (const CarParts::Wheel& wheel : parts.wheels) {
            const Drawable* const rim = wheel.rimRenderers.at(parts.stockRim).Get();
            EXPECT_TRUE(
                std::ranges::any_of(levels[1].renderers, [&](const auto& shown) { return shown.Get() == rim; }));
        }
    }
}

TEST_F(CarDesignTest, FromTheCarsSideOfAWheelTheRimAndTheBrakesAreLeftUndrawnSinceTheTyreHidesThem) {
    // Draws into an offscreen image, so that the pixels can be read back and compared.
    Host host({.size = {256, 256}, .offscreen = true});
    Camera& camera = SceneObject::Create("Camera").AddComponent<Camera>();
    for (const CarSpec& spec : CarCatalog::All()) {
        SCOPED_TRACE(spec.displayName);
        SceneObject& car = SceneObject::Create("Car");
        const CarParts parts = BuildDisplayCar(car, spec);
        // One wheel alone, so that no body stands between it and the camera.
        parts.body->SetActive(false);
        // Leaves only wheel 1, the one the camera is placed around below.
        for (const int other : {0, 2, 3}) {
            parts.wheels[other].hub->SetActive(false);
        }
        parts.groundDecals->SetActive(false);
        car.Find("Far Body")->SetActive(false);
        // A copy of the rules is kept because `draw(false)` clears them on the drawables;
        // `draw(true)` puts them back from here.
        std::vector<std::pair<Drawable*, Vec4>> rules;
        for (Drawable* drawable : car.GetComponentsInChildren<Drawable>()) {
            if (drawable->seenOnlyFrom) {
                rules.emplace_back(drawable, *drawable->seenOnlyFrom);
            }
        }
        // Returns the image together with the number of triangles drawn, so one call serves both
        // comparisons.
        const auto draw = [&](bool keepsRules) {
            for (auto& [drawable, plane] : rules) {
                drawable->seenOnlyFrom = keepsRules ? std::optional(plane) : std::nullopt;
            }
            host.Draw();
            return std::pair(host.GetRenderer().ReadScreen(), host.GetRenderer().Stats().triangles);
        };

        const Transform& hub = parts.wheels[1].hub->GetTransform();
        // The face of the tyre towards the car. The hub's x axis points away from the car, so a
        // 0.3 m wide wheel has it at -0.15.
        const float back = -spec.dimensions.wheelWidth / 2.0f;
        // In the wheel's space: straight along the axle, grazing past the tyre's back, from above and from below.
        for (const Vec3& eye : {Vec3(-1.4f, 0.0f, 0.0f), Vec3(back - 0.02f, 0.1f, -1.2f), Vec3(-0.9f, 0.8f, 0.4f),
                                Vec3(-0.6f, -0.2f, 1.0f), Vec3(1.0f, 0.3f, -0.6f)}) {
            SCOPED_TRACE(eye.x);
            camera.GetTransform().SetPosition(hub.TransformPoint(eye));
            camera.GetTransform().LookAt(hub.Position());
            const auto [everything, allTriangles] = draw(false);
            const auto [ruled, ruledTriangles] = draw(true);
            // Compares colour only and leaves alpha out.
            const auto differs = [](Color32 a, Color32 b) { return a.r != b.r || a.g != b.g || a.b != b.b; };
            // Not one pixel may change: whatever the rules leave out must already be hidden by the
            // tyre.
            EXPECT_EQ(std::ranges::count_if(
                          std::views::iota(std::size_t{0}, everything.Pixels().size()),
                          [&](std::size_t i) { return differs(everything.Pixels()[i], ruled.Pixels()[i]); }),
                      0);
            // From beyond the tyre's back the rules must save more than 200 triangles. From the
            // outer side, as with the eye at x = 1, they must leave out nothing.
            if (eye.x < back) {
                EXPECT_LT(ruledTriangles, allTriangles - 200);
            } else {
                EXPECT_EQ(ruledTriangles, allTriangles);
            }
        }
        // Each car is built at the same place, so this one has to be gone before the next is
        // drawn.
        car.DestroyNow();
    }
}

TEST_F(CarDesignTest, EveryCarHasWhatItsBehavioursNeed) {
    for (const CarSpec& spec : CarCatalog::All()) {
        SCOPED_TRACE(spec.displayName);
        const CarParts parts = BuildDisplayCar(SceneObject::Create("Car"), spec);
        // The axles lie this far before and behind the origin. With a 2.6 m wheelbase it is 1.3,
        // so the rear lamps and the exhaust tip must lie behind z = -1.7.
        const float axle = spec.dimensions.wheelbase / 2.0f;

        EXPECT_GT(parts.lamps.headPosition.z, axle);
        for (const Vec3& point : {parts.lamps.tailPosition, parts.lamps.reversePosition, parts.lamps.indicatorPosition,
                                  parts.exhaustTips.at(0)}) {
            EXPECT_TRUE(math::IsFinite(point) && point.x > 0.0f && point.z < -axle - 0.4f);
        }
        EXPECT_GE(parts.loosePanels.size(), 3u);

        for (const Ref<MeshRenderer>& paint : parts.scrapable) {
            // The red channel of the vertex colours holds the damage, so a newly built car must
            // have zero throughout.
            EXPECT_TRUE(std::ranges::all_of(paint->mesh->colors, [](Color32 damage) { return damage.r == 0; }));
        }
        for (const CarParts::Wheel& wheel : parts.wheels) {
            const Transform& hub = wheel.hub->GetTransform();
            // The product is positive only when the hub's x axis points outwards: a wheel at x =
            // -0.8 needs a negative `Right().x`.
            EXPECT_GT(hub.Right().x * hub.Position().x, 0.0f);
            ASSERT_EQ(wheel.rims.size(), CarCatalog::All().size());
            for (int rim = 0; rim < std::ssize(wheel.rims); ++rim) {
                // Each wheel carries the rims of every car and shows just its own. Ids start at 1
                // and the list at 0, so id 3 shows `rims[2]`.
                EXPECT_EQ(wheel.rims[rim]->IsActive(), rim + 1 == static_cast<int>(spec.id));
            }
        }
    }
}

TEST_F(CarDesignTest, ACompressedWheelStaysUnderItsWing) {
    constexpr float BumpTravel = 0.1f;
    for (const CarSpec& spec : CarCatalog::All()) {
        const CarDesign design = CarDesign::Of(spec);
        const BodyShape body(design, CarDetail::Far);
        const CarDimensions& size = spec.dimensions;
        for (const float z : {-size.wheelbase / 2.0f, size.wheelbase / 2.0f}) {
            // A wheel standing on the ground reaches up to twice its radius. With a radius of 0.33
            // m and the bump travel, the body above the middle of the wheel must be higher than
            // 0.76 m.
            EXPECT_GT(body.DeckHeight(size.track / 2.0f, z), 2.0f * size.wheelRadius + BumpTravel) << spec.displayName;
        }
    }
}

TEST_F(CarDesignTest, TrafficIsCheapAndFitsTheBoxThatItCollidesWith) {
    for (int body = 0; body < TrafficBodyCount; ++body) {
        SCOPED_TRACE(body);
        const TrafficModel model = BuildTrafficModel(static_cast<TrafficBody>(body), 100 + body);
        EXPECT_TRUE(IsSound(*model.mesh));
        EXPECT_LT(model.mesh->TriangleCount(), 1000);
        EXPECT_EQ(model.mesh->SubMeshCount(), 1);
        EXPECT_LT(glm::distance(model.mesh->LocalBounds().Center(), model.center), 0.1f);
        // The distance is taken over all three axes together: 0.2 m off on each gives about 0.35
        // and passes, while 0.3 m on each gives about 0.52 and fails.
        EXPECT_LT(glm::distance(model.mesh->LocalBounds().Size(), model.size), 0.4f);
    }
}

} // namespace
} // namespace tolvane
