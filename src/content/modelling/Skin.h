#pragma once

#include "engine/math/Math.h"

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <vector>

namespace tolvane {

/// A curved surface that outlines can be cut into, pressed into and drawn on, as a stencil is used on a clay model.
///
/// Normals belong to the corners of faces and are carried through every cut, so that cutting never disturbs the
/// shading. Cuts split both faces of an edge, so that they leave no cracks, even after the surface has been bent.
class Skin {
public:
    /// A parallel projection onto the skin: the plane that outlines are drawn in.
    struct View {
        Vec3 right;
        Vec3 up;
        Vec3 towardsViewer;
        float minDepth = -math::Infinity; // along `towardsViewer`; what lies farther away is left alone

        Vec2 Project(Vec3 point) const { return {glm::dot(point, right), glm::dot(point, up)}; }
        bool Reaches(Vec3 point) const { return glm::dot(point, towardsViewer) >= minDepth; }
    };

    struct Face {
        std::array<int, 3> corners{};
        std::array<Vec3, 3> normals{};
        int tag = 0;   // the owner's, such as a material
        int panel = 0; // where two panels meet at an angle there is a crease
    };

    struct Spot {
        Vec3 position;
        Vec3 normal;
    };

    std::vector<Vec3> points;
    std::vector<Face> faces;

    int AddPoint(Vec3 point);
    /// Faces the way that `MeshBuilder::Quad` does.
    void AddQuad(std::array<int, 4> corners, int tag, int panel);
    /// For a skin that is the half of a body at x >= 0: its normals join smoothly with those of its mirror image.
    void ComputeHalfNormals();

    /// Splits faces along a closed outline, and returns the indices of those inside it that face the viewer.
    std::vector<int> Cut(const View& view, std::span<const Vec2> outline);
    void SetTag(std::span<const int> selection, int tag);
    /// Moves faces by `offset`, and joins them to their surroundings with walls.
    void Press(std::span<const int> selection, const std::function<Vec3(const Spot&)>& offset, int wallTag);
    /// Earlier selections are void afterwards.
    void Remove(std::span<const int> selection);

    /// The part of the skin that the viewer sees around the given points, as a skin of its own.
    Skin Crop(const View& view, std::span<const Vec2> around) const;
    /// The nearest spot under a point of the view.
    std::optional<Spot> Probe(const View& view, Vec2 point) const;
    /// Lays a path on the skin, with spots added until it strays less than `tolerance`. Points that miss are dropped.
    std::vector<Spot> Drape(const View& view, std::span<const Vec2> path, float tolerance) const;

    /// Adds a copy of what `source` has inside an outline, `lift` above it.
    void AddPatch(const Skin& source, const View& view, std::span<const Vec2> outline, float lift, int tag);
    /// Adds a strip along a path, `lift` above it, as left and right points in turn. A path that ends where it starts
    /// is closed.
    void AddRibbon(std::span<const Spot> path, float width, float lift, int tag);

    Vec3 Center(const Face& face) const;

private:
    Vec3 AreaNormal(const Face& face) const;
    bool Overlaps(const Face& face, const View& view, Vec2 min, Vec2 max) const;
    std::optional<Vec3> WeightsAt(const Face& face, const View& view, Vec2 point) const;
    Spot SpotAt(const Face& face, Vec3 weights) const;
    std::map<int, Vec3> NormalsAtPoints(std::span<const int> selection) const;
    void InsertCorner(const View& view, Vec2 corner, std::vector<int>& nearby);
    void SplitEdges(const View& view, Vec2 from, Vec2 to, std::vector<int>& nearby);
};

} // namespace tolvane
