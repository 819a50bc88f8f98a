#include "content/city/City.h"
#include "content/city/CityPlan.h"
#include "content/effects/CoinModel.h"
#include "engine/host/Host.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Resources.h"
#include "services/traffic/LaneGraph.h"
#include "support/EngineTest.h"

#include <fmt/format.h>

#include <set>

namespace tolvane {
namespace {

std::string Where(const Vec3& position) {
    return fmt::format(" at {:.1f}, {:.1f}, {:.1f}", position.x, position.y, position.z);
}

std::optional<CastHit> GroundNear(const Vec3& position, float tolerance) {
    return Physics::CastLine(position + math::Up * 1.5f, position + math::Down * tolerance);
}

/// There is ground at that height, and room for something of that size to stand on it.
bool HasRoom(const Pose& pose, const Vec2& size) {
    const auto ground = GroundNear(pose.position, 0.15f);
    return ground && std::abs(ground->point.y - pose.position.y) < 0.15f &&
           !Physics::OverlapsBox(pose * Pose{math::Up * 1.6f}, {0.5f * size.x, 1.1f, 0.5f * size.y});
}

/// Calls visit(pose) every `spacing` metres of a line.
template <class Visit>
void Walk(std::span<const Vec3> line, float spacing, Visit visit) {
    float along = 0.0f;
    for (std::size_t i = 1; i < line.size(); ++i) {
        const float length = glm::distance(line[i - 1], line[i]);
        for (; along < length; along += spacing) {
            visit(Pose{math::Lerp(line[i - 1], line[i], along / length), math::LookRotation(line[i] - line[i - 1])});
        }
        along -= length;
    }
}

class CityTest : public EngineTest {
protected:
    float DistanceToTraffic(const Vec3& position) const {
        const int lane = plan.lanes->ClosestWaypoint(position)->lane;
        return glm::distance(position, plan.lanes->PointAt(lane, plan.lanes->Project(lane, position)).position);
    }

    const CityPlan& plan = CityPlan::Get();
    City city = BuildCity();
};

TEST_F(CityTest, RoadsAreUnbrokenAsphaltFromEdgeToEdgeWithoutAJolt) {
    for (const Road& road : plan.roads.Roads()) {
        for (const float share : {-0.9f, 0.0f, 0.9f}) {
            Vec3 lastNormal = math::Up;
            // A little into the junction or yard at each end.
            for (float along = -1.0f; along < road.Length() + 1.0f; along += 1.5f) {
                const RoadPoint point = road.At(along);
                const float beyond = along - math::Clamp(along, 0.0f, road.Length());
                const Vec3 position =
                    point.Across(share * point.halfWidth) + glm::cross(point.right, math::Up) * beyond;
                const auto ground = GroundNear(position, 0.1f);
                ASSERT_TRUE(ground) << road.name << Where(position);
                ASSERT_NEAR(ground->point.y, position.y, 0.06f) << road.name << Where(position);
                ASSERT_EQ(ground->collider->material, SurfaceMaterial::Named("Asphalt"))
                    << road.name << Where(position);
                ASSERT_LT(math::Angle(lastNormal, ground->normal), 3.0f) << road.name << Where(position);
                lastNormal = ground->normal;
            }
        }
    }
}

TEST_F(CityTest, TheLandHasNoHolesAndItsSurfacesGripAsTheyLook) {
    const auto surfaceAt = [](float x, float z) { return Physics::CastLine({x, 300.0f, z}, {x, -1.0f, z}); };
    for (float x = -780.0f; x < city::Plain.Max().x; x += 5.3f) {
        for (float z = city::Plain.y + 0.5f; z < 780.0f; z += 5.3f) {
            ASSERT_TRUE(surfaceAt(x, z)) << x << ", " << z;
        }
    }
    for (const auto& [x, z, material] : {std::tuple{510.0f, 0.0f, "Asphalt"},
                                         {-200.0f, 80.0f, "Grass"},
                                         {-420.0f, 250.0f, "Dirt"},
                                         {-200.0f, -515.0f, "Dirt"}}) {
        EXPECT_EQ(surfaceAt(x, z)->collider->material, SurfaceMaterial::Named(material)) << x << ", " << z;
    }
    // The sea is deep enough for a car in it to count as fallen.
    EXPECT_FALSE(Physics::CastLine({100.0f, 0.0f, -600.0f}, {100.0f, -6.0f, -600.0f}));
    EXPECT_FALSE(Physics::CastLine({598.0f, 0.0f, 0.0f}, {598.0f, -6.0f, 0.0f}));
}

TEST_F(CityTest, EveryPlaceOfThePlanIsOnTheGroundWithRoomAroundIt) {
    std::vector<CityPlace> starts = plan.onlineSpawns;
    starts.insert(starts.end(), {plan.spawn, plan.markers[0], plan.markers[1]});
    for (const CityPlace& start : starts) {
        EXPECT_TRUE(HasRoom(start.ToPose(), {3.0f, 6.0f})) << start.name;
        ASSERT_TRUE(Scene::FindObject(start.name)) << start.name;
        EXPECT_EQ(Scene::FindObject(start.name)->GetTransform().Position(), start.position);
    }
    EXPECT_GT(DistanceToTraffic(plan.spawn.position), 3.0f);

    std::set<std::string> coinNames;
    for (const CityPlace& coin : plan.coins) {
        EXPECT_TRUE(HasRoom(coin.ToPose(), {3.0f, 3.0f})) << coin.name;
        EXPECT_TRUE(coinNames.insert(coin.name).second) << coin.name;
        for (const CityPlace& start : starts) {
            // A car set down there would take the coin before it was driven.
            EXPECT_GT(glm::distance(Vec2(start.position.x, start.position.z), Vec2(coin.position.x, coin.position.z)),
                      3.0f + CoinModel::PickupRadius)
                << start.name << " and " << coin.name;
        }
    }
    EXPECT_GE(coinNames.size(), 40u);
    for (const ZonePlace& zone : plan.zones) {
        EXPECT_TRUE(HasRoom(zone.place.ToPose(), Vec2(2.0f * ZonePlace::Radius))) << zone.place.name;
        EXPECT_GT(DistanceToTraffic(zone.place.position), ZonePlace::Radius + 2.0f) << zone.place.name;
    }
    for (const PropPlace& prop : plan.props) {
        EXPECT_TRUE(HasRoom(Pose::Facing(prop.position, prop.yaw), {1.0f, 1.0f})) << Where(prop.position);
        EXPECT_GT(DistanceToTraffic(prop.position), 3.0f) << Where(prop.position);
    }
}

TEST_F(CityTest, CoursesStripsAndTheRunwayAreClear) {
    for (const TrialCourse& course : plan.trialCourses) {
        Walk(course.line, 2.0f, [&](const Pose& pose) {
            EXPECT_TRUE(HasRoom(pose, {2.0f * course.halfWidth, 2.0f})) << course.name << Where(pose.position);
        });
    }
    Walk(plan.benchmarkRoute, 2.0f,
         [&](const Pose& pose) { EXPECT_TRUE(HasRoom(pose, {2.4f, 4.5f})) << Where(pose.position); });

    std::vector<JumpStrip> strips = plan.jumpStrips;
    strips.push_back({plan.markers[0], 1000.0f, 40.0f});
    for (const JumpStrip& strip : strips) {
        const Pose start = strip.start.ToPose();
        Walk(std::array{start.position, start.TransformPoint(math::Forward * strip.length)}, 10.0f,
             [&](const Pose& pose) {
                 EXPECT_TRUE(HasRoom(pose, {strip.width, 10.0f})) << strip.start.name << Where(pose.position);
                 EXPECT_GT(DistanceToTraffic(pose.position), strip.width) << strip.start.name;
             });
    }
}

TEST_F(CityTest, NoViewFromTheRoadExceedsTheDrawingBudget) {
    Camera& camera = SceneObject::Create("Camera").AddComponent<Camera>();
    const std::vector<MeshRenderer*> renderers = Scene::FindAll<MeshRenderer>();
    const auto waypoints = plan.lanes->Waypoints();
    int mostTriangles = 0;
    int mostDraws = 0;
    for (std::size_t i = 0; i < waypoints.size(); i += 5) {
        const LaneGraph::Point point = plan.lanes->PointAt(waypoints[i].lane, waypoints[i].distance);
        camera.GetTransform().SetPose({point.position + math::Up * 2.3f, math::LookRotation(point.direction)});
        const View view = camera.CurrentView();
        int triangles = 0;
        std::set<const Mesh*> draws;
        for (const MeshRenderer* renderer : renderers) {
            if (camera.Shows(*renderer, renderer->WorldBounds(), view)) {
                triangles += renderer->mesh->TriangleCount();
                draws.insert(renderer->mesh.get());
            }
        }
        mostTriangles = std::max(mostTriangles, triangles);
        mostDraws = std::max(mostDraws, static_cast<int>(draws.size()));
    }
    EXPECT_LE(mostTriangles, 75'000);
    EXPECT_LE(mostDraws, 120);
}

// The buildings hide much of the city from the street. What a frame leaves out for that must be what no pixel of it
// would have shown, from every view of the lap, from the driver's height and from above the roofs.
TEST_F(CityTest, WhatTheBuildingsHideFromTheRoadIsLeftOutAndNothingThatShows) {
    Host host({.size = {640, 360}, .offscreen = true});
    Camera& camera = SceneObject::Create("Camera").AddComponent<Camera>();
    int sent = 0;
    int leftOut = 0;
    Walk(plan.benchmarkRoute, 90.0f, [&](const Pose& pose) {
        for (const float height : {2.3f, 30.0f}) {
            camera.GetTransform().SetPose({pose.position + math::Up * height - pose.Forward() * 6.0f,
                                           pose.rotation * math::Euler(height > 10.0f ? 20.0f : 4.0f, 0.0f, 0.0f)});
            host.GetRenderer().MeasureSeen(true);
            host.Draw();
            host.GetRenderer().MeasureSeen(false);
            for (const Renderer::SeenDraw& draw : host.GetRenderer().LastSeen()) {
                EXPECT_FALSE(draw.culled && draw.seen)
                    << draw.drawable->Object().Name() << " from" << Where(camera.GetTransform().Position());
                (draw.culled ? leftOut : sent) += draw.triangles;
            }
        }
    });
    EXPECT_GT(leftOut, (sent + leftOut) / 10);
}

// Trees and lamps are drawn simpler where their cell is far off. The cell's origin is the city's, so the switch must
// count to its nearest point, as its draw distance does.
TEST_F(CityTest, FarStreetCellsDrawTheirTreesAndLampsWithFewerTriangles) {
    int near = 0;
    int far = 0;
    for (const MeshRenderer* renderer : Scene::FindAll<MeshRenderer>()) {
        if (!renderer->Object().Name().starts_with("Street ")) {
            continue;
        }
        near += renderer->mesh->TriangleCount();
        if (!renderer->coarseMesh) {
            far += renderer->mesh->TriangleCount(); // a cell with no trees or lamps in it
            continue;
        }
        EXPECT_TRUE(renderer->coarseFromBounds);
        EXPECT_GT(renderer->coarseFrom, 90.0f) << "Trees within a block's width must keep their own models";
        EXPECT_LT(renderer->coarseFrom, renderer->drawDistance);
        far += renderer->coarseMesh->TriangleCount();
    }
    EXPECT_LT(far, 0.8 * near);
}

// A tree's outline is drawn with fewer faces where its Bulk cell is far off. It stands wider than its near self, so it
// must switch only where no crown is drawn around it, or it would show through the leaves.
TEST_F(CityTest, FarBulkCellsDrawTheirTreesOutlinesWithFewerTrianglesOnlyWhereNoCrownIsDrawn) {
    float farthestCrown = 0.0f;
    for (const MeshRenderer* renderer : Scene::FindAll<MeshRenderer>()) {
        if (renderer->Object().Name().starts_with("Street ")) {
            farthestCrown = std::max(farthestCrown, renderer->drawDistance);
        }
    }
    int near = 0;
    int far = 0;
    for (const MeshRenderer* renderer : Scene::FindAll<MeshRenderer>()) {
        if (!renderer->Object().Name().starts_with("Bulk ") || !renderer->coarseMesh) {
            continue;
        }
        EXPECT_TRUE(renderer->coarseFromBounds);
        EXPECT_GT(renderer->coarseFrom, farthestCrown);
        EXPECT_EQ(renderer->coarseMesh->SubMeshCount(), renderer->mesh->SubMeshCount());
        near += renderer->mesh->TriangleCount();
        far += renderer->coarseMesh->TriangleCount();
    }
    EXPECT_GT(near, 0);
    EXPECT_LT(far, 0.9 * near);
}

/// The material of the facades, found by its shader.
std::shared_ptr<Material> FacadeMaterial() {
    for (const MeshRenderer* renderer : Scene::FindAll<MeshRenderer>()) {
        for (const std::shared_ptr<Material>& material : renderer->materials) {
            if (material && material->shader == Shader::Facade) {
                return material;
            }
        }
    }
    return nullptr;
}

// The atlas is the largest texture of the city. One made anew for each visit is not always freed by the GL driver when
// the city goes, so the garage would hold a stale copy after some visits and not after others.
TEST_F(CityTest, AnotherVisitDrawsTheFacadesWithTheAtlasPaintedForTheFirst) {
    const std::shared_ptr<Material> first = FacadeMaterial(); // keeps its atlas from being freed and its place reused
    ASSERT_TRUE(first && first->GetTexture("_BaseMap"));
    city.root->DestroyNow();
    city = BuildCity();
    const std::shared_ptr<Material> second = FacadeMaterial();
    ASSERT_TRUE(second && second != first);
    EXPECT_EQ(second->GetTexture("_BaseMap"), first->GetTexture("_BaseMap"));
}

TEST_F(CityTest, TheMinimapShowsEveryLaneWhereItIs) {
    RegisterCityResources();
    const auto map = Resources::Load<Texture>("MinimapBaked");
    ASSERT_TRUE(map);
    const auto brightnessAt = [&](const Vec3& position) {
        const IVec2 pixel = (OnMap(position) / city::MapSize + 0.5f) * static_cast<float>(map->Width());
        return map->Pixels().At(pixel.x, pixel.y).r;
    };
    for (const Waypoint& waypoint : plan.lanes->Waypoints()) {
        EXPECT_GT(brightnessAt(waypoint.position), 160) << waypoint.name;
    }
    EXPECT_LT(brightnessAt({0.0f, 0.0f, -650.0f}), 60);
}

} // namespace
} // namespace tolvane
