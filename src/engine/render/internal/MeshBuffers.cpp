#include "engine/render/internal/MeshBuffers.h"

#include "engine/core/FrameWork.h"
#include "engine/render/internal/Gl.h"

namespace tolvane {

namespace {

/// As the driver holds it: the normal in 16 bits a component. Ten bits would do for the light of a vertex, but they
/// move the edges of a gloss by a pixel here and there.
struct Vertex {
    Vec3 position;
    std::array<std::int16_t, 4> normal; // the fourth pads
    Vec2 uv;
    Color32 color;
};

std::array<std::int16_t, 4> PackNormal(const Vec3& normal) {
    const auto component = [](float value) {
        return static_cast<std::int16_t>(std::lround(math::Clamp(value, -1.0f, 1.0f) * 32767.0f));
    };
    return {component(normal.x), component(normal.y), component(normal.z), 0};
}

/// Indices of 16 bits where the vertices allow, which halves what the driver holds of them.
bool TakesShortIndices(const Mesh& mesh) {
    return mesh.VertexCount() <= 0x10000;
}

// Triangles between two pieces in view that are sent with them rather than drawing the two apart. A draw costs the
// driver about as much as a hundred triangles off screen.
constexpr std::uint32_t JoinedGap = 100;

const void* Offset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

class MeshBuffers final : public GpuCopy::Upload {
public:
    MeshBuffers() {
        Bind();
        glBindBuffer(GL_ARRAY_BUFFER, _vertices.Name());
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indices.Name());
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offsetof(Vertex, position)));
        glVertexAttribPointer(1, 3, GL_SHORT, GL_TRUE, sizeof(Vertex), Offset(offsetof(Vertex, normal)));
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offsetof(Vertex, uv)));
        glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), Offset(offsetof(Vertex, color)));
        for (GLuint attribute = 0; attribute < 4; ++attribute) {
            glEnableVertexAttribArray(attribute);
        }
    }

    bool IsAlive() const { return static_cast<bool>(_array); }
    /// From the lowest index of the run to its highest, as of the last upload.
    int VerticesOf(Mesh::SubMesh run) const {
        const auto found = std::ranges::find(_spans, run.firstIndex, &Span::firstIndex);
        return found != _spans.end() && found->indexCount == run.indexCount ? found->vertices : _vertexCount;
    }
    void Bind() const { glBindVertexArray(_array.Name()); }
    /// Of the last upload.
    GLenum IndexType() const { return _shortIndices ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT; }
    std::size_t IndexSize() const { return _shortIndices ? sizeof(std::uint16_t) : sizeof(std::uint32_t); }

    void Fill(const Mesh& mesh) {
        const bool wasShort = std::exchange(_shortIndices, TakesShortIndices(mesh));
        const bool again = std::exchange(_filled, true);
        // A mesh that is uploaded again, as a skin each frame its bones move, mostly keeps its triangles, and then only
        // its vertices go: a third less through the driver's queue, which the frame's draws wait behind.
        const bool sameIndices = _keptIndices && wasShort == _shortIndices && _lastIndices == mesh.indices;
        const FrameWork::Timed uploading(again ? FrameWork::Kind::MeshRefill : FrameWork::Kind::MeshUpload,
                                         mesh.positions.size() * sizeof(Vertex) +
                                             (sameIndices ? 0 : mesh.indices.size() * IndexSize()));
        // Kept from upload to upload, as skinned and dented meshes are uploaded every frame they change; but not
        // when a large mesh has made it large, as the driver holds its own copy of the vertices.
        static std::vector<Vertex> vertices;
        static std::vector<std::uint16_t> shortIndices;
        constexpr std::size_t LargestKept = 65536; // vertices, 2.1 MB
        vertices.resize(mesh.positions.size());
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            vertices[i] = {mesh.positions[i], PackNormal(i < mesh.normals.size() ? mesh.normals[i] : math::Up),
                           i < mesh.uvs.size() ? mesh.uvs[i] : Vec2(),
                           i < mesh.colors.size() ? mesh.colors[i] : Color32(255, 255, 255)};
        }
        const GLenum usage = again ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;

        glBindBuffer(GL_ARRAY_BUFFER, _vertices.Name());
        gl::FillBuffer(GL_ARRAY_BUFFER, std::span<const Vertex>(vertices), usage);
        if (sameIndices) {
            // as uploaded before
        } else if (_shortIndices) {
            shortIndices.assign(mesh.indices.begin(), mesh.indices.end());
            gl::FillBuffer(GL_ELEMENT_ARRAY_BUFFER, std::span<const std::uint16_t>(shortIndices), usage);
        } else {
            gl::FillBuffer(GL_ELEMENT_ARRAY_BUFFER, std::span<const std::uint32_t>(mesh.indices), usage);
        }
        // What a mesh that changes was last sent, to tell next time; a mesh uploaded once keeps no copy.
        if (again && !sameIndices) {
            _lastIndices = mesh.indices;
            _keptIndices = true;
        }
        MeasureSpans(mesh);
        if (vertices.capacity() > LargestKept) {
            vertices = {};
        }
        if (shortIndices.capacity() > 3 * LargestKept) {
            shortIndices = {};
        }
        mesh.OnUploaded();
    }

private:
    struct Span {
        std::uint32_t firstIndex;
        std::uint32_t indexCount;
        int vertices;
    };

    void MeasureSpans(const Mesh& mesh) {
        _vertexCount = mesh.VertexCount();
        _spans.clear();
        for (int slot = 0; slot < mesh.SubMeshCount(); ++slot) {
            const Mesh::SubMesh run = mesh.SubMeshAt(slot);
            const auto indices = std::span(mesh.indices).subspan(run.firstIndex, run.indexCount);
            if (const auto [low, high] = std::ranges::minmax_element(indices); low != indices.end()) {
                _spans.push_back({run.firstIndex, run.indexCount, static_cast<int>(*high - *low + 1)});
            }
        }
    }

    gl::Object _array{gl::Kind::VertexArray};
    gl::Object _vertices{gl::Kind::Buffer};
    gl::Object _indices{gl::Kind::Buffer};
    bool _filled = false;
    bool _shortIndices = false;
    std::vector<std::uint32_t> _lastIndices;
    bool _keptIndices = false;
    int _vertexCount = 0;
    std::vector<Span> _spans;
};

} // namespace

void DrawMesh(const Mesh& mesh, Mesh::SubMesh run, int instances, DrawStats& stats, Mesh::PieceSet pieces,
              bool onlyThosePieces) {
    GpuCopy& gpu = mesh.Gpu();
    if (!gpu.upload || !static_cast<MeshBuffers&>(*gpu.upload).IsAlive()) {
        gpu.upload = std::make_unique<MeshBuffers>();
        gpu.stale = true;
    }
    auto& buffers = static_cast<MeshBuffers&>(*gpu.upload);
    if (gpu.stale && mesh.ArraysReleased()) {
        return; // its arrays went with its last upload, which was to a context that has ended
    }
    buffers.Bind();
    if (std::exchange(gpu.stale, false)) {
        buffers.Fill(mesh);
    }

    // The driver builds code for each new combination of program, targets, textures and blending at the draw that
    // first needs it, and transforms the vertices there too: a draw that holds it for long shows which.
    const auto start = std::chrono::steady_clock::now();
    const auto send = [&](std::uint32_t firstIndex, std::uint32_t indexCount, int vertices) {
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(indexCount), buffers.IndexType(),
                                Offset(firstIndex * buffers.IndexSize()), instances);
        ++stats.draws;
        stats.triangles += static_cast<int>(indexCount / 3) * instances;
        stats.vertices += vertices * instances;
    };
    if (mesh.pieces.empty()) {
        send(run.firstIndex, run.indexCount, buffers.VerticesOf(run));
    } else {
        // Neighbouring pieces lie one after the other in the buffers, and go as one draw, and so do two with a few
        // triangles between them that the view leaves out.
        std::uint32_t first = 0, count = 0, firstVertex = 0, vertexEnd = 0;
        for (std::size_t i = 0; i < mesh.pieces.size(); ++i) {
            const Mesh::Piece& piece = mesh.pieces[i];
            if ((pieces >> i & 1) == 0 || piece.firstIndex < run.firstIndex ||
                piece.firstIndex + piece.indexCount > run.firstIndex + run.indexCount) {
                continue;
            }
            if (count > 0 && first + count + (onlyThosePieces ? 0 : 3 * JoinedGap) < piece.firstIndex) {
                send(first, count, static_cast<int>(vertexEnd - firstVertex));
                count = 0;
            }
            if (count == 0) {
                first = piece.firstIndex;
                firstVertex = piece.firstVertex;
            }
            count = piece.firstIndex + piece.indexCount - first;
            vertexEnd = piece.firstVertex + piece.vertexCount;
        }
        if (count > 0) {
            send(first, count, static_cast<int>(vertexEnd - firstVertex));
        }
    }
    if (const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
        spent.count() > FrameWork::SlowDrawMs) {
        FrameWork::Add(FrameWork::Kind::SlowDraw, spent.count());
    }
}

} // namespace tolvane
