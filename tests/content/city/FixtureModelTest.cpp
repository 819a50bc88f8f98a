#include "content/city/art/FixtureModel.h"
#include "engine/math/Bounds.h"

#include <gtest/gtest.h>

namespace tolvane {
namespace {

Bounds BoundsOf(const MeshBuilder& pen) {
    Bounds bounds;
    for (const MeshBuilder::Vertex& vertex : pen.Vertices()) {
        bounds.Include(vertex.position);
    }
    return bounds;
}

/// Its width, as the mean of its two across, whichever way a few faces around happen to turn, and its height.
Vec2 RoomOf(const MeshBuilder& pen) {
    const Vec3 size = BoundsOf(pen).Size();
    return {0.5f * (size.x + size.z), size.y};
}

/// The middle of the faces, weighted by their area.
Vec3 CentreOf(const MeshBuilder& pen) {
    Vec3 sum{0.0f};
    float area = 0.0f;
    const std::span<const std::uint32_t> indices = pen.Indices();
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const auto& [a, b, c] = std::array{pen.Vertices()[indices[i]].position, pen.Vertices()[indices[i + 1]].position,
                                           pen.Vertices()[indices[i + 2]].position};
        const float face = 0.5f * glm::length(glm::cross(b - a, c - a));
        sum += face * (a + b + c) / 3.0f;
        area += face;
    }
    return sum / area;
}

/// The mean colour of the faces, weighted by their area: what a few pixels of the model show from afar.
Vec3 ShownColor(const MeshBuilder& pen) {
    Vec3 sum{0.0f};
    float area = 0.0f;
    const std::span<const std::uint32_t> indices = pen.Indices();
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const auto& [a, b, c] =
            std::array{pen.Vertices()[indices[i]], pen.Vertices()[indices[i + 1]], pen.Vertices()[indices[i + 2]]};
        const float face = 0.5f * glm::length(glm::cross(b.position - a.position, c.position - a.position));
        sum += face *
               (Vec3(a.color.r, a.color.g, a.color.b) + Vec3(b.color.r, b.color.g, b.color.b) +
                Vec3(c.color.r, c.color.g, c.color.b)) /
               3.0f;
        area += face;
    }
    return sum / area;
}

// A far model stands in for the near one where a tree is thirty pixels tall (its crown) or a few pixels (its outline):
// it must fill the same room in the same colours, or the switch shows, and it must be cheaper, or it buys nothing.
TEST(FixtureModelTest, FarModelsAreCheaperAndFillTheSameRoomInTheSameColours) {
    using Modeller = void (*)(FixtureModel&, int);
    using Part = MeshBuilder FixtureModel::*;
    const struct {
        const char* name;
        Modeller model;
        Part near;
        Part far;
        float mostTriangles; // of the near model's
    } kinds[] = {{"LeafyTree", fixtures::LeafyTree, &FixtureModel::street, &FixtureModel::farStreet, 0.75f},
                 {"BlossomTree", fixtures::BlossomTree, &FixtureModel::street, &FixtureModel::farStreet, 0.75f},
                 {"Conifer", fixtures::Conifer, &FixtureModel::street, &FixtureModel::farStreet, 0.9f},
                 {"Palm", fixtures::Palm, &FixtureModel::street, &FixtureModel::farStreet, 0.5f},
                 {"StreetLamp", fixtures::StreetLamp, &FixtureModel::street, &FixtureModel::farStreet, 0.7f},
                 {"LeafyTree outline", fixtures::LeafyTree, &FixtureModel::bulk, &FixtureModel::farBulk, 0.6f},
                 {"BlossomTree outline", fixtures::BlossomTree, &FixtureModel::bulk, &FixtureModel::farBulk, 0.6f},
                 {"Conifer outline", fixtures::Conifer, &FixtureModel::bulk, &FixtureModel::farBulk, 0.6f}};
    for (const auto& [name, modeller, nearPart, farPart, mostTriangles] : kinds) {
        for (int variant = 0; variant < fixtures::VariantCount; ++variant) {
            FixtureModel model;
            modeller(model, variant);
            const MeshBuilder& nearModel = model.*nearPart;
            const MeshBuilder& farModel = model.*farPart;
            ASSERT_FALSE(farModel.IsEmpty()) << name;
            EXPECT_LE(farModel.TriangleCount(), mostTriangles * nearModel.TriangleCount()) << name << " " << variant;
            const float height = BoundsOf(nearModel).Size().y;
            // A lamp's arm is left out from afar: its room is the pole's.
            const float tolerance = name == std::string_view("StreetLamp") ? 2.0f : 0.06f * height;
            EXPECT_LE(glm::length(RoomOf(farModel) - RoomOf(nearModel)), tolerance) << name << " " << variant;
            EXPECT_LE(glm::length(CentreOf(farModel) - CentreOf(nearModel)), tolerance) << name << " " << variant;
            EXPECT_LE(glm::length(ShownColor(farModel) - ShownColor(nearModel)), 0.05f) << name << " " << variant;
        }
    }
}

} // namespace
} // namespace tolvane
