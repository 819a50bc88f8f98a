/*
 * Orders the collected draws and sends them to GL, joining neighbouring repeats of a mesh into
 * instanced draws. Sort fills an opaque and a blended list with pointers to the draws, so these
 * must stay in place until DrawOpaque and DrawBlended have sent them. Both set blending and depth
 * writes, then share Send. MeasureSeen reads the draws themselves and needs no Sort.
 */
#include "engine/render/internal/SceneDraws.h"

namespace tolvane {

namespace {

constexpr std::size_t MaxInstances = 32; // as in model.glsl
// A software renderer transforms on this thread and shades on its others, which start only when they are flushed to.
constexpr int TrianglesPerFlush = 12000;
constexpr float RepeatBand = 120.0f; // m; repeats are joined only within one band of distance

bool IsMirrored(const Mat4& model) {
    return glm::determinant(Mat3(model)) < 0.0f;
}

// Instances of one call share material, textures, index ranges and front face; only their matrices
// may differ.
bool IsRepeat(const SceneDraws::Draw& a, const SceneDraws::Draw& b) {
    return a.mesh == b.mesh && a.run.firstIndex == b.run.firstIndex && a.pieces == b.pieces && a.surface == b.surface &&
           IsMirrored(a.model) == IsMirrored(b.model);
}

void SetEnabled(GLenum capability, bool enabled) {
    enabled ? glEnable(capability) : glDisable(capability);
}

// Sets both switches either way, as the draw before may have left them on. The program must be in
// use first, because glUniform writes to the current one.
void Apply(const Surface& surface, const SurfacePrograms::Entry& program, GLuint mirror) {
    program.program.Use();
    glUniform4fv(program.material, surface.values.size(), &surface.values[0].x);
    SetEnabled(GL_CULL_FACE, !surface.twoSided);
    SetEnabled(GL_POLYGON_OFFSET_FILL, surface.decal);
    if (surface.baseMap) {
        gl::BindTexture(TextureUnit::Base, *surface.baseMap);
    }
    if (surface.livery) {
        gl::BindTexture(TextureUnit::Second, *surface.livery);
    } else if (surface.variant.shader == Shader::MirrorFloor) {
        gl::BindTexture(TextureUnit::Second, mirror);
    }
}

} // namespace

void SceneDraws::Sort() {
    _opaque.clear();
    _blended.clear();
    for (const Draw& draw : _draws) {
        (draw.surface.IsBlended() ? _blended : _opaque).push_back({&draw, draw.distance});
    }

    GroupRepeats(_opaque);
    // Variant comes before distance to save program changes, then near goes before far so that
    // depth rejects hidden pixels. Repeats share a distance by now, so mesh and run bring them
    // side by side for Send.
    std::ranges::sort(_opaque, {}, [](const Entry& entry) {
        const Draw& draw = *entry.draw;
        return std::tuple(draw.order, draw.surface.variant, entry.distance, draw.mesh, draw.run.firstIndex, &draw);
    });
    // Decals go first, as false sorts before true, then far before near, since blending builds on
    // what lies behind. Distances stay each draw's own here.
    std::ranges::sort(_blended, {}, [](const Entry& entry) {
        return std::tuple(!entry.draw->surface.decal, entry.draw->order, -entry.distance, entry.draw);
    });
}

// Gives a mesh's draws within a band the distance of the nearest: 10, 50 and 130 m become 10, 10
// and 130. The bands come from the draw's own distance, which the loop leaves unchanged.
void SceneDraws::GroupRepeats(std::span<Entry> entries) {
    const auto group = [](const Entry& entry) {
        return std::pair(entry.draw->mesh, static_cast<int>(entry.draw->distance / RepeatBand));
    };
    std::ranges::sort(entries, {}, [](const Entry& entry) { return std::pair(entry.draw->mesh, entry.distance); });
    for (std::size_t i = 1; i < entries.size(); ++i) {
        if (group(entries[i]) == group(entries[i - 1])) {
            entries[i].distance = entries[i - 1].distance;
        }
    }
}

void SceneDraws::DrawOpaque(SurfacePrograms& programs, GLuint mirror, DrawStats& stats) const {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    Send(_opaque, programs, mirror, stats);
}

void SceneDraws::DrawBlended(SurfacePrograms& programs, DrawStats& stats) const {
    glEnable(GL_BLEND);
    // Takes colours already multiplied by their alpha.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    Send(_blended, programs, 0, stats);
}

void SceneDraws::Send(std::span<const Entry> entries, SurfacePrograms& programs, GLuint mirror, DrawStats& stats) {
    glEnable(GL_DEPTH_TEST);
    glPolygonOffset(-1.0f, -4.0f);

    std::array<ModelRows, MaxInstances> models;
    int flushedAt = stats.triangles;
    while (!entries.empty()) {
        const Draw& draw = *entries.front().draw;
        std::size_t count = 1;
        while (count < std::min(entries.size(), MaxInstances) && IsRepeat(draw, *entries[count].draw)) {
            ++count;
        }
        // Too short a run sends only its first draw, without instancing, and the next round looks
        // at the rest. Forty repeats split into 32 and 8 before this test.
        count = count < MinInstances ? 1 : count;
        for (std::size_t i = 0; i < count; ++i) {
            models[i] = RowsOf(entries[i].draw->model);
        }

        const SurfacePrograms::Entry& program =
            programs.Get(draw.surface.variant.With(count > 1 ? Variant::Instanced : 0));
        Apply(draw.surface, program, mirror);
        glFrontFace(IsMirrored(draw.model) ? GL_CCW : GL_CW);
        glUniform4fv(program.model, static_cast<GLsizei>(3 * count), &models[0][0].x);
        DrawMesh(*draw.mesh, draw.run, static_cast<int>(count), stats, draw.pieces);
        entries = entries.subspan(count);
        // Counts from the last flush: with draws of 5000 triangles, the third reaches 15000 and
        // flushes.
        if (stats.triangles - flushedAt > TrianglesPerFlush) {
            glFlush();
            flushedAt = stats.triangles;
        }
    }

    glDisable(GL_CULL_FACE);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// With depth writes off the draws cannot hide one another, so each is tested against the depth
// already in the target.
void SceneDraws::MeasureSeen(SurfacePrograms& programs, bool culled, std::vector<Renderer::SeenDraw>& seen) const {
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glPolygonOffset(-1.0f, -4.0f);
    std::vector<GLuint> queries(_draws.size());
    glGenQueries(static_cast<GLsizei>(queries.size()), queries.data());
    DrawStats ignored;
    for (std::size_t i = 0; i < _draws.size(); ++i) {
        const Draw& draw = _draws[i];
        const SurfacePrograms::Entry& program = programs.Get(draw.surface.variant);
        Apply(draw.surface, program, 0);
        glFrontFace(IsMirrored(draw.model) ? GL_CCW : GL_CW);
        const ModelRows rows = RowsOf(draw.model);
        glUniform4fv(program.model, 3, &rows[0].x);
        glBeginQuery(GL_ANY_SAMPLES_PASSED, queries[i]);
        // Leaves out the triangles between pieces, which could pass the query for pieces that are
        // hidden.
        DrawMesh(*draw.mesh, draw.run, 1, ignored, draw.pieces, true);
        glEndQuery(GL_ANY_SAMPLES_PASSED);
    }
    // Read only after all draws are sent, because asking for a result waits for the GPU.
    for (std::size_t i = 0; i < _draws.size(); ++i) {
        GLuint passed = 0;
        glGetQueryObjectuiv(queries[i], GL_QUERY_RESULT, &passed);
        const Draw& draw = _draws[i];
        seen.push_back({draw.source, draw.mesh->TrianglesOf(draw.run, draw.pieces), passed != 0, culled});
    }
    glDeleteQueries(static_cast<GLsizei>(queries.size()), queries.data());
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

} // namespace tolvane
