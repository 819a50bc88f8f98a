/*
 * Builds simple shapes and reworks triangle meshes held as parallel vertex arrays plus indices.
 * Normals, texture coordinates and colours may be absent, and the methods that read them put a
 * default in their place. The cached bounds and the renderer's upload depend on these arrays, so
 * the methods that edit them finish with MarkChanged, and those that renumber vertices also clear
 * or rebuild `pieces`. After OnUploaded has released the arrays, the counts and bounds still
 * answer from what it saved.
 */
#include "engine/render/Mesh.h"

#include <unordered_map>

namespace tolvane {

namespace {

// Adds four vertices of its own, so faces that meet at an edge do not share normals. The triangles
// wind towards cross(halfUp, halfRight), and `normal` has to point the same way.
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
        // Up is parallel to the normals of the top and bottom faces and would make the cross
        // product zero, so these two take Forward instead.
        const Vec3 up = normal.y == 0.0f ? math::Up : math::Forward;
        // The products work per component: for a size of (2, 4, 6) the right face is centred at
        // (1, 0, 0).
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
        // Runs one column past the last, to repeat the first column's positions with uv.x at 1.
        // Sharing those vertices would squeeze the whole texture backwards into the last strip.
        // With 8 segments there are 9 x 5 = 45 vertices.
        for (std::uint32_t column = 0; column <= columns; ++column) {
            const Vec2 uv = Vec2(column, row) / Vec2(columns, rows);
            // The pitch goes from 90 degrees in row 0 to -90 in the last row, so each of these two
            // rows lies in a single point.
            const Vec3 normal = math::Euler(90.0f - uv.y * 180.0f, uv.x * -360.0f, 0.0f) * math::Forward;
            mesh.positions.push_back(normal * radius);
            mesh.normals.push_back(normal);
            mesh.uvs.push_back(uv);
            if (row < rows && column < columns) {
                const std::uint32_t low = row * (columns + 1) + column;
                const std::uint32_t high = low + columns + 1;
                // `high` is the vertex one row on, and may be named here before it has been added.
                // At the poles one triangle of each pair has no area.
                mesh.indices.insert(mesh.indices.end(), {low, high, high + 1, low, high + 1, low + 1});
            }
        }
    }
    return mesh;
}

// Without a list of sub-meshes the index is ignored and the whole mesh is returned. With one, an
// index outside it throws.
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
    // The bounds and the index count must be saved before the arrays go, since both are worked out
    // from them.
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
    // An empty result is worked out again on each call, so positions filled in afterwards are
    // noticed. Once the bounds hold something, only MarkChanged makes them follow the positions.
    if (!_bounds || _bounds->IsEmpty()) {
        _bounds.emplace();
        for (const Vec3& position : positions) {
            _bounds->Include(position);
        }
    }
    return *_bounds;
}

// To be called after writing to the arrays directly. It leaves `pieces` alone, so code that
// reorders indices or vertices has to clear those as well.
void Mesh::MarkChanged() {
    _bounds.reset();
    _gpu.stale = true;
}

void Mesh::Clear() {
    // Clearing keeps the vectors' capacity, so a mesh that is rebuilt again and again, such as the
    // glow of a LensFlare, need not allocate each time.
    positions.clear();
    normals.clear();
    uvs.clear();
    colors.clear();
    indices.clear();
    subMeshes.clear();
    pieces.clear();
    MarkChanged();
}

void Mesh::RecalculateNormals() {
    normals.assign(positions.size(), math::Zero);
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const Vec3& a = positions[indices[i]];
        // Left at its full length, which is twice the triangle's area, so large triangles count
        // for more: legs of 2 and 3 at a right angle give a weight of 6.
        const Vec3 weighted = glm::cross(positions[indices[i + 1]] - a, positions[indices[i + 2]] - a);
        for (std::size_t corner = i; corner < i + 3; ++corner) {
            normals[indices[corner]] += weighted;
        }
    }
    for (Vec3& normal : normals) {
        const float length = glm::length(normal);
        // A vertex that no triangle uses, or whose triangles cancel out, has no direction and gets
        // Up instead of a division by zero.
        normal = length > 0.0f ? normal / length : math::Up;
    }
    MarkChanged();
}

// Joins only vertices that match exactly in all four values, so hard edges and texture seams stay.
// Returns how many were removed.
int Mesh::JoinEqualVertices() {
    struct Key {
        Vec3 position;
        Vec3 normal;
        Vec2 uv;
        Color32 color;

        bool operator==(const Key&) const = default;
    };
    struct Hash {
        // Leaves out normal and colour, which is allowed because equal keys still hash alike.
        // Vertices that differ only in those share a bucket and are told apart by ==.
        std::size_t operator()(const Key& key) const {
            std::size_t hash = 0;
            const auto mix = [&](float value) { hash = hash * 1000003u ^ std::hash<float>()(value); };
            mix(key.position.x);
            mix(key.position.y);
            mix(key.position.z);
            mix(key.uv.x);
            mix(key.uv.y);
            return hash;
        }
    };
    // Pieces refer to ranges of vertices, which the renumbering below shifts.
    pieces.clear();
    const std::size_t count = positions.size();
    const auto keyOf = [&](std::size_t i) {
        return Key{positions[i], i < normals.size() ? normals[i] : math::Up, i < uvs.size() ? uvs[i] : Vec2(),
                   i < colors.size() ? colors[i] : Color32(255, 255, 255)};
    };
    std::unordered_map<Key, std::uint32_t, Hash> firsts;
    firsts.reserve(count);
    std::vector<std::uint32_t> joined(count);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // Inserts the next free number only for a new key. Vertices A B A C B get the numbers 0 1
        // 0 2 1, three are kept and the method returns 2.
        const auto [at, isNew] = firsts.try_emplace(keyOf(i), static_cast<std::uint32_t>(kept));
        joined[i] = at->second;
        if (!isNew) {
            continue;
        }
        // Kept vertices move down in order, so each is read before anything is written over it.
        positions[kept] = positions[i];
        if (i < normals.size()) {
            normals[kept] = normals[i];
        }
        if (i < uvs.size()) {
            uvs[kept] = uvs[i];
        }
        if (i < colors.size()) {
            colors[kept] = colors[i];
        }
        ++kept;
    }
    // Only the values change, not their number or order, so the sub-meshes still cover the same
    // triangles.
    for (std::uint32_t& index : indices) {
        index = joined[index];
    }
    positions.resize(kept);
    // An absent array has length 0 and stays absent.
    normals.resize(std::min(normals.size(), kept));
    uvs.resize(std::min(uvs.size(), kept));
    colors.resize(std::min(colors.size(), kept));
    MarkChanged();
    return static_cast<int>(count - kept);
}

int Mesh::GroupIntoPieces(float size) {
    pieces.clear();
    // Refers to the cached bounds, which MarkChanged drops at the end, so it must not be used
    // after that.
    const Bounds& whole = LocalBounds();
    // Returning 0 means that the mesh stays in one run without pieces. The test is written as a
    // negation so that a NaN size is turned away too.
    if (subMeshes.size() > 1 || indices.size() < 3 || whole.IsEmpty() || !(size > 0.0f)) {
        return 0;
    }
    constexpr int MostAcross = 8; // MostPieces, as a square
    const Vec3 extent = whole.Size();
    // The grid lies over x and z; height plays no part. An extent of 50 at size 20 gives 3
    // columns, while 400 would give 20 and is held to 8, so pieces can come out larger than
    // `size`.
    const int columns = math::Clamp(static_cast<int>(std::ceil(extent.x / size)), 1, MostAcross);
    const int rows = math::Clamp(static_cast<int>(std::ceil(extent.z / size)), 1, MostAcross);
    if (columns * rows == 1) {
        return 0;
    }
    // Each triangle goes to the piece under its middle, row by row, so that what a view shows of a row is one run.
    std::vector<std::vector<std::uint32_t>> cells(static_cast<std::size_t>(columns * rows));
    for (std::uint32_t i = 0; i + 2 < indices.size(); i += 3) {
        const Vec3 middle = (positions[indices[i]] + positions[indices[i + 1]] + positions[indices[i + 2]]) / 3.0f;
        // A mesh flat along an axis (a wall, a sign) has one piece across it, and nothing to divide by.
        const float acrossX = extent.x > 0.0f ? (middle.x - whole.min.x) / extent.x : 0.0f;
        const float acrossZ = extent.z > 0.0f ? (middle.z - whole.min.z) / extent.z : 0.0f;
        // A triangle standing on the far edge reaches exactly 1, which would name a column past
        // the last, hence the clamp. With 3 columns, 0.5 gives 1.5 and so column 1.
        const int column = math::Clamp(static_cast<int>(acrossX * static_cast<float>(columns)), 0, columns - 1);
        const int row = math::Clamp(static_cast<int>(acrossZ * static_cast<float>(rows)), 0, rows - 1);
        cells[static_cast<std::size_t>(row * columns + column)].push_back(i);
    }

    Mesh sorted;
    sorted.indices.reserve(indices.size());
    sorted.positions.reserve(positions.size());
    constexpr std::uint32_t None = std::numeric_limits<std::uint32_t>::max();
    std::vector<std::uint32_t> taken(positions.size(), None); // the new vertex, while it is this piece's
    std::vector<std::uint32_t> takenBy(positions.size(), None);
    for (std::uint32_t cell = 0; cell < cells.size(); ++cell) {
        if (cells[cell].empty()) {
            continue;
        }
        Piece piece{.firstIndex = static_cast<std::uint32_t>(sorted.indices.size()),
                    .firstVertex = static_cast<std::uint32_t>(sorted.positions.size())};
        for (const std::uint32_t first : cells[cell]) {
            for (std::uint32_t corner = first; corner < first + 3; ++corner) {
                const std::uint32_t vertex = indices[corner];
                // A vertex used by several pieces is copied once into each, so that every piece
                // owns one unbroken run of vertices. Storing the cell's number makes old entries
                // invalid by themselves, with no need to reset the arrays between cells.
                if (takenBy[vertex] != cell) {
                    takenBy[vertex] = cell;
                    taken[vertex] = static_cast<std::uint32_t>(sorted.positions.size());
                    sorted.positions.push_back(positions[vertex]);
                    if (vertex < normals.size()) {
                        sorted.normals.push_back(normals[vertex]);
                    }
                    if (vertex < uvs.size()) {
                        sorted.uvs.push_back(uvs[vertex]);
                    }
                    if (vertex < colors.size()) {
                        sorted.colors.push_back(colors[vertex]);
                    }
                    // Covers whole triangles, which are sorted by their middles alone, so the
                    // bounds of neighbouring pieces may overlap.
                    piece.bounds.Include(positions[vertex]);
                }
                sorted.indices.push_back(taken[vertex]);
            }
        }
        piece.indexCount = static_cast<std::uint32_t>(sorted.indices.size()) - piece.firstIndex;
        piece.vertexCount = static_cast<std::uint32_t>(sorted.positions.size()) - piece.firstVertex;
        pieces.push_back(piece);
    }
    // A vertex without a normal, texture place or colour kept none; the arrays stay as long as the positions or empty.
    const bool hadNormals = !normals.empty(), hadUvs = !uvs.empty(), hadColors = !colors.empty();
    positions = std::move(sorted.positions);
    indices = std::move(sorted.indices);
    normals = hadNormals ? std::move(sorted.normals) : std::vector<Vec3>();
    uvs = hadUvs ? std::move(sorted.uvs) : std::vector<Vec2>();
    colors = hadColors ? std::move(sorted.colors) : std::vector<Color32>();
    // There was one slot at most, and without a list SubMeshAt returns the whole reordered run for
    // it.
    subMeshes.clear();
    MarkChanged();
    return static_cast<int>(pieces.size());
}

// Bit i of `set` stands for piece i; a mesh without pieces ignores the set and counts the whole
// run.
int Mesh::TrianglesOf(SubMesh run, PieceSet set) const {
    if (pieces.empty()) {
        return static_cast<int>(run.indexCount / 3);
    }
    int triangles = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const Piece& piece = pieces[i];
        // A piece counts only if it lies entirely within the run. For three pieces of 30 indices,
        // all inside it, the set 101 in binary gives 20 triangles.
        if ((set >> i & 1) != 0 && piece.firstIndex >= run.firstIndex &&
            piece.firstIndex + piece.indexCount <= run.firstIndex + run.indexCount) {
            triangles += static_cast<int>(piece.indexCount / 3);
        }
    }
    return triangles;
}

// Merges the vertices that share a grid cell, a rough direction and a rough colour into their
// average, and drops the triangles that collapse. This mesh is left as it is. `cellSize` must be
// above 0, as positions are divided by it.
Mesh Mesh::Coarsened(float cellSize) const {
    struct Key {
        glm::ivec3 cell;
        glm::ivec3 facing;
        // The top three bits of each of the four channels, packed into twelve.
        std::uint32_t shade;

        bool operator==(const Key&) const = default;
    };
    struct Hash {
        std::size_t operator()(const Key& key) const {
            std::size_t hash = key.shade;
            for (const int part : {key.cell.x, key.cell.y, key.cell.z, key.facing.x, key.facing.y, key.facing.z}) {
                hash = hash * 1000003u ^ std::hash<int>()(part);
            }
            return hash;
        }
    };
    struct Sum {
        Vec3 position{0.0f};
        Vec3 normal{0.0f};
        Vec2 uv{0.0f};
        Vec4 color{0.0f};
        float count = 0.0f;
    };

    const std::size_t count = positions.size();
    std::unordered_map<Key, std::uint32_t, Hash> clusters;
    std::vector<Sum> sums;
    std::vector<std::uint32_t> clusterOf(count);
    for (std::size_t i = 0; i < count; ++i) {
        const Vec3 normal = i < normals.size() ? normals[i] : math::Up;
        const Color32 color = i < colors.size() ? colors[i] : Color32(255, 255, 255);
        // Each channel in eight steps: a window's edge on paint stays, the drift of one colour does not.
        const std::uint32_t shade = (color.r >> 5) | (color.g >> 5) << 3 | (color.b >> 5) << 6 | (color.a >> 5) << 9;
        // Floor keeps the cells on both sides of zero apart: at a cell size of 0.5, -0.2 falls
        // into cell -1 and 0.2 into cell 0. The factor 1.2 makes a normal's component count from
        // about 0.42 up, so each becomes -1, 0 or 1, and the two faces of a thin panel do not
        // merge.
        const Key key{glm::ivec3(glm::floor(positions[i] / cellSize)), glm::ivec3(glm::round(normal * 1.2f)), shade};
        const auto [at, isNew] = clusters.try_emplace(key, static_cast<std::uint32_t>(sums.size()));
        if (isNew) {
            sums.emplace_back();
        }
        clusterOf[i] = at->second;
        Sum& sum = sums[at->second];
        sum.position += positions[i];
        sum.normal += normal;
        sum.uv += i < uvs.size() ? uvs[i] : Vec2();
        sum.color += Vec4(color.r, color.g, color.b, color.a);
        sum.count += 1.0f;
    }

    Mesh coarse;
    for (const Sum& sum : sums) {
        coarse.positions.push_back(sum.position / sum.count);
        // Normals that differ add up to less than their count, so the sum is divided by its own
        // length, unless it is too short to have a direction.
        const float length = glm::length(sum.normal);
        coarse.normals.push_back(length > 1e-6f ? sum.normal / length : math::Up);
        coarse.uvs.push_back(sum.uv / sum.count);
        const Vec4 color = glm::round(sum.color / sum.count);
        coarse.colors.emplace_back(static_cast<std::uint8_t>(color.r), static_cast<std::uint8_t>(color.g),
                                   static_cast<std::uint8_t>(color.b), static_cast<std::uint8_t>(color.a));
    }
    // The sums were filled with defaults where the source had no data, and these are not passed
    // on.
    if (uvs.empty()) {
        coarse.uvs.clear();
    }
    if (colors.empty()) {
        coarse.colors.clear();
    }
    for (int slot = 0; slot < SubMeshCount(); ++slot) {
        const SubMesh run = SubMeshAt(slot);
        const auto first = static_cast<std::uint32_t>(coarse.indices.size());
        for (std::uint32_t i = run.firstIndex; i + 2 < run.firstIndex + run.indexCount; i += 3) {
            const std::uint32_t a = clusterOf[indices[i]];
            const std::uint32_t b = clusterOf[indices[i + 1]];
            const std::uint32_t c = clusterOf[indices[i + 2]];
            // Two corners in one cluster leave only a line or a point, which would draw nothing.
            if (a != b && b != c && c != a) {
                coarse.indices.insert(coarse.indices.end(), {a, b, c});
            }
        }
        // Added even when no triangle is left, so that the later slots keep their numbers and thus
        // their materials.
        coarse.subMeshes.push_back({first, static_cast<std::uint32_t>(coarse.indices.size()) - first});
    }
    if (subMeshes.empty()) {
        coarse.subMeshes.clear();
    }
    return coarse;
}

// Copies one sub-mesh's triangles, with only the vertices they use, through the matrix.
// `subMeshes` is not extended, so a caller that keeps such a list has to add the new run itself.
void Mesh::Append(const Mesh& other, int subMesh, const Mat4& matrix) {
    pieces.clear();
    // Fills the optional arrays up to the positions first, so that what is pushed below lines up.
    // Ten vertices without colours get ten whites, and the first new colour becomes entry 10.
    normals.resize(positions.size(), math::Up);
    uvs.resize(positions.size());
    colors.resize(positions.size(), Color::White);

    constexpr std::uint32_t NotAdded = std::numeric_limits<std::uint32_t>::max();
    std::vector<std::uint32_t> added(other.positions.size(), NotAdded);
    // Keeps normals at right angles to surfaces that are scaled unevenly. With x doubled, the
    // direction (1, -1, 0) becomes (2, -1, 0) and the normal (1, 1, 0) becomes (0.5, 1, 0), so
    // their dot product stays 0. The matrix must be invertible.
    const Mat3 normalMatrix = glm::transpose(glm::inverse(Mat3(matrix)));
    const auto add = [&](std::uint32_t vertex) {
        // The first use of a vertex copies it; later triangles reuse its new number, so sharing
        // survives.
        if (added[vertex] == NotAdded) {
            added[vertex] = static_cast<std::uint32_t>(positions.size());
            positions.push_back(math::TransformPoint(matrix, other.positions[vertex]));
            normals.push_back(math::Normalized(normalMatrix * ValueOr(other.normals, vertex, math::Up)));
            uvs.push_back(ValueOr(other.uvs, vertex, Vec2()));
            colors.push_back(ValueOr<Color32>(other.colors, vertex, Color::White));
        }
        indices.push_back(added[vertex]);
    };

    // A mirroring matrix, such as a scale of (-1, 1, 1), turns the winding round. Taking corners
    // 0, 2, 1 instead of 0, 1, 2 turns it back, so the front faces still face outwards.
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
