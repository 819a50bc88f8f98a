/*
 * Checks the modelling tools by measuring what they produce instead of comparing it with stored
 * results. Meshes are judged by signed volume, normals and shared edges, a painted image by the
 * sum of its alpha, and noise by its value at shifted points. The tests share only one concave
 * outline, which is extruded into a prism and also cut out of a skin, so its area enters the
 * expected numbers of both.
 */
#include "content/modelling/ImagePainter.h"
#include "content/modelling/MeshBuilder.h"
#include "content/modelling/Noise.h"
#include "content/modelling/Outline.h"
#include "content/modelling/Skin.h"

#include <gtest/gtest.h>

#include <set>

namespace tolvane {
namespace {

/// Concave, wound against the axes, and 3 in area.
const std::vector<Vec2> Elbow{{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}};

TEST(MeshBuilder, SolidsAreClosedAndFaceOutwardsEvenWhenMirrored) {
    struct Solid {
        const char* name;
        std::function<void(MeshBuilder&)> model;
        float volume;
    };
    const std::vector<Vec3> path{{0, 0, 0}, {0, 0, 1}, {0, 0, 2}};
    // The bevel of 0.05 takes a triangle of 0.00125 off 24 units of edge, 0.03 in all, hence 5.97
    // instead of 6. The prism is the outline's area of 3 times its depth of 2.
    const std::vector<Solid> solids{
        {"box", [](MeshBuilder& pen) { pen.Box({1, 2, 3}, {1, 2, 3}); }, 6.0f},
        {"bevelled box", [](MeshBuilder& pen) { pen.BevelledBox({1, 2, 3}, {1, 2, 3}, 0.05f); }, 5.97f},
        {"cylinder", [](MeshBuilder& pen) { pen.Cylinder({0, 0, 0}, {0, 2, 0}, 1.0f, 64); }, 2.0f * math::Pi},
        {"cone", [](MeshBuilder& pen) { pen.Cone({0, 0, 0}, {3, 0, 0}, 1.0f, 0.0f, 64); }, math::Pi},
        {"ellipsoid", [](MeshBuilder& pen) { pen.Ellipsoid({1, 0, 0}, {1, 1, 3}, 64); }, 4.0f * math::Pi},
        {"tube", [&](MeshBuilder& pen) { pen.Tube(path, 1.0f, 64); }, 2.0f * math::Pi},
        {"concave prism", [](MeshBuilder& pen) { pen.Extrude(Elbow, 1.0f, 3.0f); }, 6.0f},
    };
    for (const Solid& solid : solids) {
        SCOPED_TRACE(solid.name);
        MeshBuilder pen;
        pen.BothSides([&] {
            const auto placed = pen.At({5, 1, 2}, {20, 30, 40});
            solid.model(pen);
        });

        // Each triangle spans a tetrahedron with the origin, whose signed volume is a sixth of the
        // triple product. Over a closed surface facing outwards these add up to the volume
        // enclosed, wherever the solid stands; a hole or a reversed face spoils the sum.
        float volume = 0.0f;
        const auto indices = pen.Indices();
        for (std::size_t i = 0; i < indices.size(); i += 3) {
            const MeshBuilder::Vertex& a = pen.Vertices()[indices[i]];
            const Vec3 face = glm::cross(pen.Vertices()[indices[i + 1]].position - a.position,
                                         pen.Vertices()[indices[i + 2]].position - a.position);
            // The winding must agree with the stored normal. Mirroring reverses the winding, so
            // the mirrored copy fails here unless its corners are reordered.
            ASSERT_GT(glm::dot(face, a.normal), 0.0f);
            volume += glm::dot(face, a.position) / 6.0f;
        }
        // Both copies are counted, hence twice the volume. The margin leaves room for round solids
        // made of flat faces: 64 sides inscribed in a circle fall about 0.16% short of its area.
        EXPECT_NEAR(volume, 2.0f * solid.volume, solid.volume * 0.02f);
    }
}

TEST(MeshBuilder, ALoftKeepsSharpEdgesAndSmoothsGentleOnes) {
    const auto normalsOfPrism = [](int sides) {
        MeshBuilder pen;
        pen.Lathe(std::array<Vec2, 2>{{{1, 0}, {1, 1}}}, sides, 40.0f);
        // The radius is 1, so a corner's position with its height dropped is already the unit
        // normal of a perfectly round wall.
        return std::ranges::all_of(pen.Vertices(), [](const MeshBuilder::Vertex& vertex) {
            return glm::distance(vertex.normal, math::Flat(vertex.position)) < 1e-3f;
        });
    };
    // Twelve sides turn 30 degrees at each edge, within the 40 allowed, so their normals are
    // blended. Six sides turn 60 degrees and keep flat faces.
    EXPECT_TRUE(normalsOfPrism(12));
    EXPECT_FALSE(normalsOfPrism(6));
}

TEST(MeshBuilder, SmoothingJoinsOnlyFacesThatMeetWithinTheCreaseAngle) {
    for (const auto& [creaseAngle, expected] : {std::pair(60.0f, 1.0f), std::pair(100.0f, std::sqrt(3.0f))}) {
        MeshBuilder pen;
        pen.Box(Vec3(0.0f), Vec3(2.0f));
        pen.SmoothNormals(creaseAngle);
        for (const MeshBuilder::Vertex& vertex : pen.Vertices()) {
            // Corners lie at plus or minus 1. A face's own normal gives 1 against its corner;
            // three faces joined give (1, 1, 1) / √3, and so √3. The box's 90 degree edges lie
            // between the two crease angles.
            EXPECT_NEAR(glm::dot(vertex.normal, vertex.position), expected, 1e-4f);
        }
    }
}

TEST(Skin, ACutFollowsItsOutlineAndPressingItLeavesNoCracks) {
    constexpr int Cells = 8;
    Skin skin;
    for (int x = 0; x <= Cells; ++x) {
        for (int y = 0; y <= Cells; ++y) {
            const int point = skin.AddPoint(Vec3(x, y, 0) * 0.7f - Vec3(0, 1, 0));
            if (x > 0 && y > 0) {
                // Points are numbered up each column of nine, so the neighbour one column back is
                // nine less. This order of corners makes the faces look towards -Z, at the viewer.
                skin.AddQuad({point - Cells - 2, point - Cells - 1, point, point - 1}, 0, 0);
            }
        }
    }
    const Skin::View view{math::Right, math::Up, math::Back};
    std::vector<Vec2> shape = Elbow;
    for (Vec2& corner : shape) {
        corner.x += 1.4f; // one side lies on a line of the grid
    }

    const std::vector<int> inside = skin.Cut(view, shape);
    float area = 0.0f;
    for (const int index : inside) {
        const auto [a, b, c] = skin.faces[index].corners;
        area += glm::length(glm::cross(skin.points[b] - skin.points[a], skin.points[c] - skin.points[a])) / 2.0f;
    }
    EXPECT_NEAR(area, 3.0f, 1e-3f);

    skin.Press(inside, [](const Skin::Spot& spot) { return spot.normal * -0.5f; }, 1);
    // The first spot lies in the outline's upright arm and is pushed in along +Z. The second lies
    // in its notch, inside the bounding box but outside the shape, and must stay put.
    EXPECT_FLOAT_EQ(skin.Probe(view, {1.9f, 1.5f}).value().position.z, 0.5f);
    EXPECT_FLOAT_EQ(skin.Probe(view, {2.9f, 1.5f}).value().position.z, 0.0f);

    std::set<std::pair<int, int>> edges;
    for (const Skin::Face& face : skin.faces) {
        for (int i = 0; i < 3; ++i) {
            edges.emplace(face.corners[i], face.corners[(i + 1) % 3]);
        }
    }
    // Two faces that meet run along their common edge in opposite directions, so an edge without
    // its reverse is open. Only the grid's outer rim may be: 8 edges on each of 4 sides, 32 in
    // all. A crack round the cut would add more.
    const auto isOpen = [&](const auto& edge) { return !edges.contains({edge.second, edge.first}); };
    EXPECT_EQ(std::ranges::count_if(edges, isOpen), 4 * Cells);
}

TEST(ImagePainter, AShapeCoversItsAreaWithSoftEdgesAndNoDarkFringe) {
    ImagePainter image(32, 32);
    // Ten pixels of radius cover about 314 pixels' worth of alpha. The blue circle lies wholly
    // outside the image and must leave no trace.
    image.Circle({16.3f, 15.6f}, 10.0f, Color::Red);
    image.Circle({-50.0f, 80.0f}, 10.0f, Color::Blue);

    float covered = 0.0f;
    int partlyCovered = 0;
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            const Color pixel = image.Pixel(x, y);
            covered += pixel.a;
            partlyCovered += pixel.a > 0.05f && pixel.a < 0.95f ? 1 : 0;
            // Soft pixels keep the full red and fade in alpha alone; a colour mixed with the empty
            // background would show as a dark rim.
            ASSERT_TRUE(pixel.a == 0.0f || pixel.r == 1.0f);
        }
    }
    EXPECT_NEAR(covered, math::Pi * 100.0f, 2.0f);
    EXPECT_GT(partlyCovered, 30);
}

TEST(Noise, TilesOnBothSidesOfZero) {
    const float value = noise::Fractal({1.3f, 2.6f}, 3, 7, 4);
    // The point is moved by 4 along both axes, up to 5.3 in one and down past zero to -1.4 in the
    // other, and must give the same value. The next line moves it by 1, which must not.
    EXPECT_NEAR(noise::Fractal({5.3f, -1.4f}, 3, 7, 4), value, 1e-4f);
    EXPECT_GT(std::abs(noise::Fractal({2.3f, 2.6f}, 3, 7, 4) - value), 1e-3f);
}

} // namespace
} // namespace tolvane
