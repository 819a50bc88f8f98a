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

// A far model stands in for the near one from some 120 m, where a tree is thirty pixels tall: it must fill the same
// room in the same colours, or the switch shows, and it must be cheaper, or it buys nothing.
TEST(FixtureModelTest, FarModelsAreCheaperAndFillTheSameRoomInTheSameColours) {
    using Modeller = void (*)(FixtureModel&, int);
    const struct {
        const char* name;
        Modeller model;
        float mostTriangles; // of the near model's
    } kinds[] = {{"LeafyTree", fixtures::LeafyTree, 0.75f},
                 {"BlossomTree", fixtures::BlossomTree, 0.75f},
                 {"Conifer", fixtures::Conifer, 0.9f},
                 {"Palm", fixtures::Palm, 0.5f},
                 {"StreetLamp", fixtures::StreetLamp, 0.7f}};
    for (const auto& [name, modeller, mostTriangles] : kinds) {
        for (int variant = 0; variant < fixtures::VariantCount; ++variant) {
            FixtureModel model;
            modeller(model, variant);
            ASSERT_FALSE(model.farStreet.IsEmpty()) << name;
            EXPECT_LE(model.farStreet.TriangleCount(), mostTriangles * model.street.TriangleCount())
                << name << " " << variant;
            const Bounds near = BoundsOf(model.street);
            const Bounds far = BoundsOf(model.farStreet);
            const float height = near.Size().y;
            // A lamp's arm is left out from afar: its room is the pole's.
            const float tolerance = name == std::string_view("StreetLamp") ? 2.0f : 0.06f * height;
            EXPECT_LE(glm::length(far.Size() - near.Size()), tolerance) << name << " " << variant;
            EXPECT_LE(glm::length(far.Center() - near.Center()), tolerance) << name << " " << variant;
            EXPECT_LE(glm::length(ShownColor(model.farStreet) - ShownColor(model.street)), 0.05f)
                << name << " " << variant;
        }
    }
}

} // namespace
} // namespace tolvane
