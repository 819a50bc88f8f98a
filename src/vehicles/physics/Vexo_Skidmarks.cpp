/*
 * Records skid marks as numbered sections in a ring and turns them into one mesh of quads.
 * AddSkidMark hands out rising section numbers, and each section remembers the number it
 * continues, so a strip is a chain of back links. Adding or cleaning only sets a flag; OnLateFrame
 * then rebuilds the whole mesh, at most once a frame.
 */
#include "vehicles/physics/Vexo_Skidmarks.h"

#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"

namespace tolvane {
namespace {

constexpr float LongestQuad = 10.0f; // m

bool IsZero(const Vec3& vector) {
    return math::LengthSquared(vector) < 1e-10f;
}

} // namespace

void Vexo_Skidmarks::OnCreate() {
    GetTransform().SetPosition(math::Zero); // sections are in world space
    // At least one section, since Section divides by the size: a maxMarks of 0 or less gives a
    // ring of one.
    _sections.assign(static_cast<size_t>(std::max(maxMarks, 1)), {});

    auto* renderer = Object().GetComponent<MeshRenderer>();
    if (!renderer) {
        SetEnabled(false);
        return;
    }
    renderer->mesh = _mesh = std::make_shared<Mesh>();
    // A section yields at most one quad of 4 vertices and 6 indices, so 1024 sections need 4096
    // and 6144.
    _mesh->positions.reserve(4 * _sections.size());
    _mesh->normals.reserve(4 * _sections.size());
    _mesh->colors.reserve(4 * _sections.size());
    _mesh->uvs.reserve(4 * _sections.size());
    _mesh->indices.reserve(6 * _sections.size());
}

int Vexo_Skidmarks::AddSkidMark(const Vec3& pos, const Vec3& normal, float intensity, float width, int lastIndex) {
    if (intensity < 0.0f || IsZero(pos) || IsZero(normal) || _sections.empty()) {
        return -1;
    }
    if (lastIndex >= _numMarks) {
        lastIndex = -1; // the strip was cleaned away under the wheel
    }
    if (lastIndex > 0 && math::LengthSquared(pos - Section(lastIndex).pos) < minDistance) {
        return lastIndex;
    }

    MarkSection& section = Section(_numMarks);
    section.pos = pos + normal * groundOffset;
    section.normal = normal;
    section.intensity = std::min(intensity, 1.0f);
    section.lastIndex = lastIndex;
    if (lastIndex >= 0) {
        // The edges lie half the width to either side of the direction of travel: a width of 0.2
        // gives 0.1 each way. A strip's first section had no direction yet, so it takes its edges
        // from the second.
        MarkSection& last = Section(lastIndex);
        const Vec3 toEdge = math::Normalized(glm::cross(section.pos - last.pos, normal)) * width * 0.5f;
        section.posl = section.pos + toEdge;
        section.posr = section.pos - toEdge;
        if (last.lastIndex == -1) {
            last.posl = section.posl;
            last.posr = section.posr;
        }
    }
    _updated = true;
    return _numMarks++;
}

void Vexo_Skidmarks::Clean() {
    _numMarks = 0;
    _updated = true;
}

void Vexo_Skidmarks::OnLateFrame() {
    if (!_mesh || !std::exchange(_updated, false)) {
        return;
    }
    _mesh->Clear();
    const int ring = static_cast<int>(_sections.size());
    for (int slot = 0; slot < std::min(_numMarks, ring); ++slot) {
        const MarkSection& section = Section(slot);
        // The ring may have overwritten the predecessor. With 1030 marks in 1024 slots the live
        // numbers are 6 to 1029, and links to 6 or lower are dropped.
        if (section.lastIndex < 0 || section.lastIndex <= _numMarks - ring) {
            continue;
        }
        const MarkSection& last = Section(section.lastIndex);
        // A gap of 10 m or more is left open instead of being bridged by one long quad.
        if (!IsZero(last.pos) && !IsZero(last.normal) && glm::distance(section.pos, last.pos) < LongestQuad) {
            AddQuad(last, section);
        }
    }
    _mesh->MarkChanged();
}

void Vexo_Skidmarks::AddQuad(const MarkSection& from, const MarkSection& to) {
    Mesh& mesh = *_mesh;
    const auto first = static_cast<std::uint32_t>(mesh.positions.size());
    const Color32 fromShade = Color::Black.WithAlpha(from.intensity);
    const Color32 toShade = Color::Black.WithAlpha(to.intensity);
    mesh.positions.insert(mesh.positions.end(), {from.posl, from.posr, to.posl, to.posr});
    mesh.normals.insert(mesh.normals.end(), {from.normal, from.normal, to.normal, to.normal});
    mesh.colors.insert(mesh.colors.end(), {fromShade, fromShade, toShade, toShade});
    mesh.uvs.insert(mesh.uvs.end(), {Vec2(0, 0), Vec2(1, 0), Vec2(0, 1), Vec2(1, 1)});
    mesh.indices.insert(mesh.indices.end(), {first, first + 2, first + 1, first + 2, first + 3, first + 1});
}

} // namespace tolvane
