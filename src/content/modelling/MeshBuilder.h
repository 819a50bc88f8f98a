#pragma once

#include "engine/math/Color.h"
#include "engine/math/Math.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace tolvane {

class Mesh;

/// How the sections of a loft are joined and shaded.
struct LoftOptions {
    bool closed = false;       // each section is a ring: its last point joins its first
    bool capped = false;       // the first and the last section are filled
    float creaseAngle = 40.0f; // degrees; faces that meet more sharply keep a hard edge
};

/// Models a mesh out of primitives.
///
/// It works like a pen: the colour, the material slot, the texture rectangle and the transform that are current when a
/// primitive is added apply to that primitive. A face shows the side that `cross(b - a, c - a)` points to, which means
/// that its corners run clockwise for someone who looks at it. A mirroring transform keeps faces outwards.
///
/// A builder is a plain value and needs no graphics context.
class MeshBuilder {
public:
    struct Vertex {
        Vec3 position{0.0f};
        Vec3 normal{0.0f, 1.0f, 0.0f};
        Vec2 uv{0.0f};
        Color color = Color::White;
    };

    /// Keeps a transform in force until it goes out of scope.
    class [[nodiscard]] Scope {
    public:
        Scope(MeshBuilder& builder, const Mat4& transform);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        MeshBuilder& _builder;
        Mat4 _previous;
    };

    // The pen

    MeshBuilder& SetColor(Color color);
    /// The material slot that the next faces go to. Each slot is one draw.
    MeshBuilder& SetSlot(int slot);
    /// The part of the texture that a primitive's own 0..1 coordinates are mapped to; beyond 0..1 it tiles.
    MeshBuilder& SetUvRect(Vec2 min, Vec2 max);
    /// Gives every next vertex one coordinate: picks a cell of a palette texture.
    MeshBuilder& SetUv(Vec2 uv) { return SetUvRect(uv, uv); }

    /// `auto placed = builder.At({0, 1, 0}, {0, 90, 0});` Scopes nest. Angles are Euler degrees.
    Scope At(Vec3 position, Vec3 eulerAngles = Vec3(0.0f), Vec3 scale = Vec3(1.0f));
    Scope At(const Mat4& transform) { return {*this, transform}; }
    /// Runs `model` twice: as it is, then mirrored to the other side of x = 0.
    void BothSides(const std::function<void()>& model);

    // Faces

    /// Returns the index to pass to `AddTriangle`.
    std::uint32_t AddVertex(Vec3 position, Vec3 normal, Vec2 uv = Vec2(0.0f));
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);

    void Triangle(Vec3 a, Vec3 b, Vec3 c);
    /// Bottom left, top left, top right and bottom right, as one looks at the face and at its texture.
    void Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d);
    /// A flat face of any simple outline, concave ones included.
    void Polygon(std::span<const Vec3> outline);

    // Solids

    void Box(Vec3 center, Vec3 size);
    /// A box whose edges are cut by `bevel` and shaded as if they were round. 44 triangles.
    void BevelledBox(Vec3 center, Vec3 size, float bevel);
    void Cylinder(Vec3 from, Vec3 to, float radius, int segments = 12, bool capped = true);
    void Cone(Vec3 from, Vec3 to, float fromRadius, float toRadius, int segments = 12, bool capped = true);
    void Ellipsoid(Vec3 center, Vec3 radii, int segments = 12);
    /// Turns a profile of (radius, height) points around the y axis. Where the profile climbs it faces outwards.
    void Lathe(std::span<const Vec2> profile, int segments, float creaseAngle = 40.0f);
    /// A round pipe along a path, with closed ends.
    void Tube(std::span<const Vec3> path, float radius, int segments = 6);
    /// A prism: an (x, y) outline of either winding, from `zFrom` to the greater `zTo`.
    void Extrude(std::span<const Vec2> outline, float zFrom, float zTo, float creaseAngle = 30.0f);
    /// A skin over sections with equal numbers of points; u runs along a section and v across them. It faces
    /// `cross(along a section, towards the next)`: rings that turn from +x to +y, stacked along +z, face outwards.
    void Loft(std::span<const std::vector<Vec3>> sections, const LoftOptions& options = {});

    /// Adds another model under the current transform. Its colours and coordinates are kept, and its slots are counted
    /// from the current one.
    void Append(const MeshBuilder& other);

    // The whole model

    /// Shades faces that touch and meet at less than `creaseAngle` degrees as one curved surface.
    void SmoothNormals(float creaseAngle);
    /// Writable, to bend a model, to paint it by position or to project texture coordinates.
    std::span<Vertex> Vertices() { return _vertices; }
    std::span<const Vertex> Vertices() const { return _vertices; }
    int SlotCount() const { return static_cast<int>(_slots.size()); }
    std::span<const std::uint32_t> Indices(int slot = 0) const;
    int TriangleCount() const;
    bool IsEmpty() const { return _vertices.empty(); }

    std::shared_ptr<Mesh> ToMesh() const;

private:
    void SetTransform(const Mat4& transform);

    std::vector<Vertex> _vertices;
    std::vector<std::vector<std::uint32_t>> _slots{1};

    Color _color = Color::White;
    int _slot = 0;
    Vec2 _uvMin{0.0f};
    Vec2 _uvMax{1.0f};
    Mat4 _transform{1.0f};
    Mat4 _normalTransform{1.0f};
    bool _mirrored = false;
};

} // namespace tolvane
