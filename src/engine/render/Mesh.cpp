#include "engine/render/Mesh.h"

namespace tolvane {

namespace {

void AddQuad(Mesh& mesh, const Vec3& center, const Vec3& halfRight, const Vec3& halfUp, const Vec3& normal) {
    const auto first = static_cast<std::uint32_t>(mesh.positions.size());
    for (const Vec2& corner : {Vec2(0, 0), Vec2(0, 1), Vec2(1, 1), Vec2(1, 0)}) {
        mesh.positions.push_back(center + halfRight * (corner.x * 2.0f - 1.0f) + halfUp * (corner.y * 2.0f - 1.0f));
        mesh.normals.push_back(normal);
        mesh.uvs.push_back(corner);
    }
    mesh.indices.insert(mesh.indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

template <class T>
T ValueOr(const std::vector<T>& values, std::size_t index, const T& fallback) {
    return index < values.size() ? values[index] : fallback;
}

} // namespace

Mesh Mesh::Box(const Vec3& size) {
    Mesh mesh;
    const Vec3 half = size * 0.5f;
    for (const Vec3& normal : {math::Right, math::Left, math::Up, math::Down, math::Forward, math::Back}) {
        const Vec3 up = normal.y == 0.0f ? math::Up : math::Forward;
        AddQuad(mesh, normal * half, glm::cross(normal, up) * half, up * half, normal);
    }
    return mesh;
}

Mesh Mesh::Plane(const Vec2& size) {
    Mesh mesh;
    AddQuad(mesh, math::Zero, math::Right * (size.x * 0.5f), math::Forward * (size.y * 0.5f), math::Up);
    return mesh;
}

Mesh Mesh::Sphere(float radius, int segments) {
    Mesh mesh;
    const auto columns = static_cast<std::uint32_t>(std::max(segments, 4));
    const std::uint32_t rows = columns / 2;
    for (std::uint32_t row = 0; row <= rows; ++row) {
        for (std::uint32_t column = 0; column <= columns; ++column) {
            const Vec2 uv = Vec2(column, row) / Vec2(columns, rows);
            const Vec3 normal = math::Euler(90.0f - uv.y * 180.0f, uv.x * -360.0f, 0.0f) * math::Forward;
            mesh.positions.push_back(normal * radius);
            mesh.normals.push_back(normal);
            mesh.uvs.push_back(uv);
            if (row < rows && column < columns) {
                const std::uint32_t low = row * (columns + 1) + column;
                const std::uint32_t high = low + columns + 1;
                mesh.indices.insert(mesh.indices.end(), {low, high, high + 1, low, high + 1, low + 1});
            }
        }
    }
    return mesh;
}

Mesh::SubMesh Mesh::SubMeshAt(int index) const {
    const auto indexCount = static_cast<std::uint32_t>(_released ? _releasedIndexCount : indices.size());
    return subMeshes.empty() ? SubMesh{0, indexCount} : subMeshes.at(index);
}

int Mesh::TriangleCount() const {
    return static_cast<int>((_released ? _releasedIndexCount : indices.size()) / 3);
}

void Mesh::OnUploaded() const {
    if (!_releaseOnUpload || _released) {
        return;
    }
    LocalBounds();
    _releasedIndexCount = static_cast<std::uint32_t>(indices.size());
    _released = true;
    // The arrays are the mesh's data, but once the driver holds them nothing here reads them again.
    auto& self = const_cast<Mesh&>(*this);
    self.positions = {};
    self.normals = {};
    self.uvs = {};
    self.colors = {};
    self.indices = {};
}

const Bounds& Mesh::LocalBounds() const {
    if (!_bounds || _bounds->IsEmpty()) {
        _bounds.emplace();
        for (const Vec3& position : positions) {
            _bounds->Include(position);
        }
    }
    return *_bounds;
}

void Mesh::MarkChanged() {
    _bounds.reset();
    _gpu.stale = true;
}

void Mesh::Clear() {
    positions.clear();
    normals.clear();
    uvs.clear();
    colors.clear();
    indices.clear();
    subMeshes.clear();
    MarkChanged();
}

void Mesh::RecalculateNormals() {
    normals.assign(positions.size(), math::Zero);
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const Vec3& a = positions[indices[i]];
        const Vec3 weighted = glm::cross(positions[indices[i + 1]] - a, positions[indices[i + 2]] - a);
        for (std::size_t corner = i; corner < i + 3; ++corner) {
            normals[indices[corner]] += weighted;
        }
    }
    for (Vec3& normal : normals) {
        const float length = glm::length(normal);
        normal = length > 0.0f ? normal / length : math::Up;
    }
    MarkChanged();
}

void Mesh::Append(const Mesh& other, int subMesh, const Mat4& matrix) {
    normals.resize(positions.size(), math::Up);
    uvs.resize(positions.size());
    colors.resize(positions.size(), Color::White);

    constexpr std::uint32_t NotAdded = std::numeric_limits<std::uint32_t>::max();
    std::vector<std::uint32_t> added(other.positions.size(), NotAdded);
    const Mat3 normalMatrix = glm::transpose(glm::inverse(Mat3(matrix)));
    const auto add = [&](std::uint32_t vertex) {
        if (added[vertex] == NotAdded) {
            added[vertex] = static_cast<std::uint32_t>(positions.size());
            positions.push_back(math::TransformPoint(matrix, other.positions[vertex]));
            normals.push_back(math::Normalized(normalMatrix * ValueOr(other.normals, vertex, math::Up)));
            uvs.push_back(ValueOr(other.uvs, vertex, Vec2()));
            colors.push_back(ValueOr<Color32>(other.colors, vertex, Color::White));
        }
        indices.push_back(added[vertex]);
    };

    const bool mirrored = glm::determinant(Mat3(matrix)) < 0.0f;
    const SubMesh run = other.SubMeshAt(subMesh);
    for (std::uint32_t i = run.firstIndex; i + 2 < run.firstIndex + run.indexCount; i += 3) {
        add(other.indices[i]);
        add(other.indices[i + (mirrored ? 2 : 1)]);
        add(other.indices[i + (mirrored ? 1 : 2)]);
    }
    MarkChanged();
}

} // namespace tolvane
