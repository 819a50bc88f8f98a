/*
 * Checks the steps that rework a mesh: joining equal vertices, thinning it and cutting it into
 * pieces. The input is mostly a flat grid whose squares share no corners, so the counts of
 * vertices, triangles and pieces can be worked out by hand. Meshes are compared by the places of
 * their triangles' corners, since the steps may renumber or copy vertices. Everything runs on
 * plain arrays, with no window.
 */
#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

#include <set>

namespace tolvane {
namespace {

/// A level square of `count` by `count` pieces of `piece` metres, each with corners of its own, as the city's ground is
/// laid. `color` picks each piece's colour from its column.
Mesh LooseGrid(int count, float piece, const std::function<Color32(int)>& color) {
    Mesh mesh;
    for (int row = 0; row < count; ++row) {
        for (int column = 0; column < count; ++column) {
            // Taken before the corners are added, so it is the number of the square's first
            // vertex. A grid of 3 by 3 has 36 vertices and 54 indices.
            const auto first = static_cast<std::uint32_t>(mesh.positions.size());
            for (const auto& [x, z] : {std::pair{0, 0}, {0, 1}, {1, 1}, {1, 0}}) {
                mesh.positions.push_back(Vec3(column + x, 0.0f, row + z) * piece);
                mesh.normals.push_back(math::Up);
                mesh.colors.push_back(color(column));
            }
            // Both triangles run from the first corner along z and then x, which makes them face
            // up like the normals.
            mesh.indices.insert(mesh.indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
        }
    }
    return mesh;
}

/// Each triangle as its three corners, so that meshes can be compared whatever their vertices.
std::multiset<std::array<float, 9>> Corners(const Mesh& mesh) {
    // A multiset, so that a triangle lost or doubled shows as a difference, while the order of the
    // triangles does not matter.
    std::multiset<std::array<float, 9>> corners;
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        std::array<float, 9> triangle{};
        for (int k = 0; k < 3; ++k) {
            const Vec3& point = mesh.positions[mesh.indices[i + k]];
            triangle[3 * k] = point.x;
            triangle[3 * k + 1] = point.y;
            triangle[3 * k + 2] = point.z;
        }
        // The corners stay in their order within the triangle, so one turned to face the other way
        // no longer matches.
        corners.insert(triangle);
    }
    return corners;
}

TEST(MeshTest, JoiningSharesCornersThatAreAlikeInEveryArrayAndDrawsTheSame) {
    const Color32 grey(120, 120, 120);
    struct Case {
        const char* what;
        std::function<Color32(int)> color;
        int vertices;
    };
    for (const Case& test : std::vector<Case>{
             {"one colour", [&](int) { return grey; }, 16},
             // The middle line of corners is there twice, once in each colour.
             {"two colours", [&](int column) { return column < 2 ? grey : Color32(200, 40, 40); }, 20},
         }) {
        SCOPED_TRACE(test.what);
        Mesh mesh = LooseGrid(3, 10.0f, test.color);
        const auto before = Corners(mesh);
        const int removed = mesh.JoinEqualVertices();
        EXPECT_EQ(mesh.VertexCount(), test.vertices);
        // Nine squares of four corners are 36. In one colour 4 by 4 = 16 remain; with two colours
        // the four corners on the line between them stay double, which makes 20.
        EXPECT_EQ(removed, 36 - test.vertices);
        EXPECT_EQ(mesh.normals.size(), mesh.positions.size());
        EXPECT_EQ(mesh.colors.size(), mesh.positions.size());
        EXPECT_EQ(Corners(mesh), before);
        // Six indices make one square, its triangles still in the order they were laid. The first
        // and the last index are different corners of it, and differ in colour if a corner was
        // joined to a neighbour of the other colour.
        for (std::size_t i = 0; i < mesh.indices.size(); i += 6) {
            EXPECT_EQ(mesh.colors[mesh.indices[i]], mesh.colors[mesh.indices[i + 5]]) << "a piece keeps its colour";
        }
    }
}

TEST(MeshTest, ACoarseMeshHasFewerTrianglesInTheSameBoxAndKeepsFacesAndColourEdges) {
    // Finely cut ground, half grey and half red.
    const Color32 grey(120, 120, 120);
    const Color32 red(200, 40, 40);
    // The square is 2 m wide with 128 triangles, and the colours meet at x = 4 * 0.25 = 1 m. A
    // quarter of the triangles would be 32.
    const Mesh ground = LooseGrid(8, 0.25f, [&](int column) { return column < 4 ? grey : red; });
    const Mesh coarse = ground.Coarsened(0.8f);
    EXPECT_LT(coarse.TriangleCount(), ground.TriangleCount() / 4);
    EXPECT_GT(coarse.TriangleCount(), 0);
    const Vec3 shrunk = ground.LocalBounds().Size() - coarse.LocalBounds().Size();
    EXPECT_LE(std::max({shrunk.x, shrunk.y, shrunk.z}), 0.8f) << "by a cell at most";
    for (std::size_t i = 0; i < coarse.positions.size(); ++i) {
        EXPECT_NEAR(glm::length(coarse.normals[i]), 1.0f, 1e-4f);
        const bool isRed = coarse.colors[i] == red;
        EXPECT_TRUE(isRed || coarse.colors[i] == grey) << "no colour is mixed of both";
        // Both colours may have vertices at exactly x = 1, where they meet, but neither may cross
        // it.
        EXPECT_TRUE(isRed ? coarse.positions[i].x >= 1.0f : coarse.positions[i].x <= 1.0f)
            << "and the edge stays where it was";
    }

    // A flat-shaded box keeps its faces, as their corners face apart.
    const Mesh box = Mesh::Box({2.5f, 3.0f, 2.5f});
    // Three faces meet at each corner of the box. A cell of 1 m is smaller than the box, so only
    // these vertices could be merged, and their different normals forbid it.
    const Mesh thin = box.Coarsened(1.0f);
    EXPECT_EQ(thin.TriangleCount(), box.TriangleCount());
    std::set<std::array<int, 3>> facings;
    for (std::size_t i = 0; i < thin.indices.size(); i += 3) {
        const Vec3 a = thin.positions[thin.indices[i]];
        // Worked out from the corners and not read from the stored normals, so it shows which way
        // each triangle really faces.
        const Vec3 normal = math::Normalized(
            glm::cross(thin.positions[thin.indices[i + 1]] - a, thin.positions[thin.indices[i + 2]] - a));
        facings.insert({static_cast<int>(std::round(normal.x)), static_cast<int>(std::round(normal.y)),
                        static_cast<int>(std::round(normal.z))});
    }
    for (const std::array<int, 3> side : {std::array{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}}) {
        EXPECT_TRUE(facings.contains(side)) << side[0] << " " << side[2];
    }
    EXPECT_NEAR(thin.LocalBounds().Size().y, 3.0f, 1e-4f);
}

TEST(MeshTest, PiecesHoldTheTrianglesThatLieTogetherWithVerticesOfTheirOwn) {
    const struct {
        float size;
        int pieces;
    } cases[] = {
        {20.0f, 16}, // a square of 80 m in squares of 20
        {30.0f, 9},  // three by three, as near to 30 m as the square divides
        {5.0f, 64},  // at most eight by eight
        {100.0f, 0}, // all in one, which is no piece
    };
    for (const auto& [size, count] : cases) {
        SCOPED_TRACE(size);
        Mesh mesh =
            LooseGrid(8, 10.0f, [](int column) { return Color32(static_cast<std::uint8_t>(20 * column), 0, 0); });
        // Squares of one column now share corners, so cutting between them has to give each piece
        // a copy of the shared ones.
        mesh.JoinEqualVertices();
        const auto before = Corners(mesh);
        // Pairs each corner's place with its red value, which is 20 times the column. A vertex
        // copied with its neighbour's colour would change the set, which places alone would not
        // show.
        const auto painted = [](const Mesh& mesh) {
            std::multiset<std::pair<std::array<float, 3>, std::uint32_t>> corners;
            for (const std::uint32_t vertex : mesh.indices) {
                const Vec3& at = mesh.positions[vertex];
                corners.insert({{at.x, at.y, at.z}, mesh.colors[vertex].r});
            }
            return corners;
        };
        const auto colours = painted(mesh);
        // Stops here on a wrong count, as the pieces are picked out by number further down.
        ASSERT_EQ(mesh.GroupIntoPieces(size), count);
        EXPECT_EQ(painted(mesh), colours) << "each corner keeps its colour";
        ASSERT_EQ(std::ssize(mesh.pieces), count);
        EXPECT_EQ(Corners(mesh), before) << "the same triangles, facing as they did";
        EXPECT_EQ(mesh.colors.size(), mesh.positions.size());
        EXPECT_EQ(mesh.normals.size(), mesh.positions.size());

        // Where the next piece has to start. Adding up each piece's counts shows that the pieces
        // follow one another without gap or overlap, and the sums at the end show that they cover
        // both arrays.
        std::uint32_t nextIndex = 0, nextVertex = 0;
        for (const Mesh::Piece& piece : mesh.pieces) {
            EXPECT_EQ(piece.firstIndex, nextIndex) << "one after the other, with none left over";
            EXPECT_EQ(piece.firstVertex, nextVertex);
            nextIndex += piece.indexCount;
            nextVertex += piece.vertexCount;
            // A piece is made of whole squares of 10 m and may reach one beyond its share: for a
            // size of 20 the limit is 30 m, for 5 it is 20 m.
            EXPECT_LE(piece.bounds.Size().x, std::ceil(size / 10.0f) * 10.0f + 10.0f);
            for (std::uint32_t i = piece.firstIndex; i < piece.firstIndex + piece.indexCount; ++i) {
                const std::uint32_t vertex = mesh.indices[i];
                // A piece may use no vertex outside its own range, so that it can be drawn from
                // that range alone.
                EXPECT_TRUE(vertex >= piece.firstVertex && vertex < piece.firstVertex + piece.vertexCount);
                EXPECT_TRUE(piece.bounds.Contains(mesh.positions[vertex]));
            }
        }
        if (count > 0) {
            EXPECT_EQ(nextIndex, mesh.indices.size());
            EXPECT_EQ(nextVertex, mesh.positions.size());
            // Each bit of the mask stands for a piece: 0b101 takes the first and the third.
            EXPECT_EQ(mesh.TrianglesOf(mesh.SubMeshAt(0), 0b101),
                      (mesh.pieces[0].indexCount + mesh.pieces[2].indexCount) / 3);
        }
        // The 64 squares give 128 triangles, whether or not the mesh was cut into pieces.
        EXPECT_EQ(mesh.TrianglesOf(mesh.SubMeshAt(0), Mesh::AllPieces), 128);
    }
}

} // namespace
} // namespace tolvane
