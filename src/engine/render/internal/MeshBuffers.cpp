#include "engine/render/internal/MeshBuffers.h"

#include "engine/render/internal/Gl.h"

namespace tolvane {

namespace {

struct Vertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
    Color32 color;
};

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
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offsetof(Vertex, normal)));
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

    void Fill(const Mesh& mesh) {
        // Kept from upload to upload, as skinned and dented meshes are uploaded every frame they change; but not
        // when a large mesh has made it large, as the driver holds its own copy of the vertices.
        static std::vector<Vertex> vertices;
        constexpr std::size_t LargestKept = 65536; // vertices, 2.4 MB
        vertices.resize(mesh.positions.size());
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            vertices[i] = {mesh.positions[i], i < mesh.normals.size() ? mesh.normals[i] : math::Up,
                           i < mesh.uvs.size() ? mesh.uvs[i] : Vec2(),
                           i < mesh.colors.size() ? mesh.colors[i] : Color32(255, 255, 255)};
        }
        const GLenum usage = std::exchange(_filled, true) ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
        glBindBuffer(GL_ARRAY_BUFFER, _vertices.Name());
        glBufferData(GL_ARRAY_BUFFER, std::span(vertices).size_bytes(), vertices.data(), usage);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, std::span(mesh.indices).size_bytes(), mesh.indices.data(), usage);
        MeasureSpans(mesh);
        if (vertices.capacity() > LargestKept) {
            vertices = {};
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
    int _vertexCount = 0;
    std::vector<Span> _spans;
};

} // namespace

void DrawMesh(const Mesh& mesh, Mesh::SubMesh run, int instances, DrawStats& stats) {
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

    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(run.indexCount), GL_UNSIGNED_INT,
                            Offset(run.firstIndex * sizeof(std::uint32_t)), instances);
    ++stats.draws;
    stats.triangles += static_cast<int>(run.indexCount / 3) * instances;
    stats.vertices += buffers.VerticesOf(run) * instances;
}

} // namespace tolvane
