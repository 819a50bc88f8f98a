/*
 * Turns each collider's fields and its object's scale into a simulation shape. The scale is baked
 * into the geometry, so a new scale needs a new shape. Boxes, spheres and capsules become convex
 * solids, point sets become hulls, and meshes and terrains become triangle meshes, which are empty
 * when there is no usable data.
 */
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/HullCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/internal/Shape.h"
#include "engine/physics/internal/TriangleMesh.h"
#include "engine/render/Mesh.h"

namespace tolvane {

namespace {

// Takes the points by value, so the collider's or mesh's own positions stay unscaled.
std::vector<Vec3> Scaled(std::vector<Vec3> points, const Vec3& scale) {
    for (Vec3& point : points) {
        point *= scale;
    }
    return points;
}

sim::Shape MeshShape(std::vector<Vec3> positions, std::span<const std::uint32_t> indices) {
    return sim::Shape(std::make_shared<const sim::TriangleMesh>(std::move(positions), indices));
}

} // namespace

sim::Shape BoxCollider::BuildShape(const Vec3& scale) const {
    // A negative scale mirrors the centre but must not make an extent negative: size 1 at scale -2
    // gives a half extent of 1.
    return sim::Shape(sim::Convex::Box({center * scale}, glm::abs(size * scale) / 2.0f));
}

sim::Shape SphereCollider::BuildShape(const Vec3& scale) const {
    // A sphere is a capsule of no length and cannot be stretched, so the largest axis decides:
    // radius 0.5 at scale (1, 3, 2) becomes 1.5.
    const float factor = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    return sim::Shape(sim::Convex::Capsule(center * scale, center * scale, radius * factor));
}

sim::Shape CapsuleCollider::BuildShape(const Vec3& scale) const {
    const float scaledRadius = radius * std::max(std::abs(scale.x), std::abs(scale.z));
    // The height includes both round ends, so half the height less the radius reaches an end's
    // centre: 2.0 / 2 - 0.5 = 0.5. A capsule too short for its radius becomes a sphere.
    const Vec3 half = math::Up * std::max(std::abs(height * scale.y) / 2.0f - scaledRadius, 0.0f);
    return sim::Shape(sim::Convex::Capsule(center * scale - half, center * scale + half, scaledRadius));
}

sim::Shape HullCollider::BuildShape(const Vec3& scale) const {
    return sim::Shape(std::make_shared<const sim::Hull>(Scaled(points, scale)));
}

sim::Shape MeshCollider::BuildShape(const Vec3& scale) const {
    return mesh ? MeshShape(Scaled(mesh->positions, scale), mesh->indices) : MeshShape({}, {});
}

sim::Shape TerrainCollider::BuildShape(const Vec3&) const {
    // One cell needs two rows and two columns, which also keeps the cell size below from dividing
    // by zero. The product is taken in 64 bits so that it cannot overflow.
    if (!data || data->columns < 2 || data->rows < 2 ||
        std::ssize(data->heights) < std::int64_t{data->columns} * data->rows) {
        return MeshShape({}, {});
    }
    const auto columns = static_cast<std::uint32_t>(data->columns);
    const auto rows = static_cast<std::uint32_t>(data->rows);
    // Samples lie on the borders of cells, so 5 columns over 8 m are 2 m apart.
    const Vec2 cell = data->size / Vec2(columns - 1, rows - 1);
    std::vector<Vec3> positions;
    std::vector<std::uint32_t> indices;
    for (std::uint32_t row = 0; row < rows; ++row) {
        for (std::uint32_t column = 0; column < columns; ++column) {
            const std::uint32_t here = row * columns + column;
            const Vec2 place = Vec2(column, row) * cell;
            positions.emplace_back(place.x, data->heights[here], place.y);
            // The last row and column only close the cells before them. With 3 columns, sample 0
            // gives triangles 0, 3, 1 and 1, 3, 4, both wound to face up.
            if (row + 1 < rows && column + 1 < columns) {
                indices.insert(indices.end(),
                               {here, here + columns, here + 1, here + 1, here + columns, here + columns + 1});
            }
        }
    }
    return MeshShape(std::move(positions), indices);
}

} // namespace tolvane
