/*
 * Turns the enabled drawables into lists of shadow casters and of draws for a view. BeginFrame
 * must come first: it draws the occluders' depth and measures the drawables into _items, which the
 * other methods walk. MovingCasters comes before Gather, because Gather marks a draw as receiving
 * moving shadows by comparing its footprint with those of the casters found there. Gather can then
 * run for the frame's own view or for a mirror, and what the occluders hide is dropped or goes to
 * a second list.
 */
#include "engine/render/internal/SceneGatherer.h"

#include "engine/render/ActiveSet.h"
#include "engine/render/Camera.h"
#include "engine/render/LodGroup.h"
#include "engine/render/Mesh.h"
#include "engine/render/Occluder.h"
#include "engine/render/Screen.h"
#include "engine/render/internal/FrameUniforms.h"

namespace tolvane {

namespace {

constexpr float LargestMovingCaster = 30.0f; // m; the warped map would bend the edges of anything larger

// Shadows::Only passes too, so a drawable that Gather leaves out can still throw its shadow.
bool Throws(const Drawable& drawable) {
    return drawable.shadows != Shadows::Off && drawable.detail.throwsShadow;
}

bool IsMirror(const Drawable& drawable) {
    return std::ranges::any_of(
        drawable.materials, [](const auto& material) { return material && material->shader == Shader::MirrorFloor; });
}

// The plane is in the drawable's own space, so the eye is brought there first. With the plane (0,
// 0, 1, 0), an eye at local z = -2 gives -2 and the drawable is hidden; from exactly on the plane
// it is still seen.
bool IsHiddenFrom(const Drawable& drawable, const Vec3& eye) {
    if (!drawable.seenOnlyFrom) {
        return false;
    }
    const Vec4& plane = *drawable.seenOnlyFrom;
    return glm::dot(Vec3(plane), drawable.GetTransform().InverseTransformPoint(eye)) + plane.w < 0.0f;
}

// Works on the raw bytes, so there is no tolerance: even a tiny move of a static caster counts as
// a change.
std::uint64_t HashOf(const Bounds& bounds) {
    return std::hash<std::string_view>()({reinterpret_cast<const char*>(&bounds), sizeof(bounds)});
}

/// Calls `visit(slot, material, run)` for each sub-mesh that has triangles and a material.
template <class Visit>
void ForEachPart(const Drawable& drawable, const Mesh* mesh, Visit visit) {
    // A sub-mesh beyond the last material is skipped, and a null mesh has no parts.
    const int count = mesh ? std::min(mesh->SubMeshCount(), static_cast<int>(drawable.materials.size())) : 0;
    for (int slot = 0; slot < count; ++slot) {
        if (const Mesh::SubMesh run = mesh->SubMeshAt(slot); run.indexCount > 0 && drawable.materials[slot]) {
            visit(slot, *drawable.materials[slot], run);
        }
    }
}

} // namespace

void SceneGatherer::BeginFrame(const Camera& camera, const View& view, const FrameUniforms& frame) {
    // Only the addresses are kept, so all three objects must outlive the calls that follow in this
    // frame.
    _camera = &camera;
    _view = &view;
    _frame = &frame;
    // Levels are chosen before the loop over the drawables reads their detail flags.
    for (LodGroup* group : ActiveSet<LodGroup>::All()) {
        group->Choose(view.Eye());
    }

    _occluders.Begin(view, Screen::Aspect());
    for (const Occluder* occluder : ActiveSet<Occluder>::All()) {
        _occluders.Draw(occluder->boxes, occluder->GetTransform().Matrix());
    }
    _occluders.End();

    _items.clear();
    // MovingCasters adds to this list without emptying it. Emptied here, it holds nothing from the
    // frame before, even if this frame never asks for moving casters.
    _movingCasters.clear();
    _staticSignature = 0;
    for (Drawable* drawable : ActiveSet<Drawable>::All()) {
        if (!drawable->detail.shown && !Throws(*drawable)) {
            continue;
        }
        if (const Bounds bounds = drawable->WorldBounds(); !bounds.IsEmpty()) {
            _items.push_back({drawable, bounds});
            // A sum does not depend on the order in which the drawables are walked, and unsigned
            // overflow merely wraps.
            _staticSignature += drawable->isStatic && Throws(*drawable) ? HashOf(bounds) : 0;
        }
    }
}

void SceneGatherer::AddCasters(const Item& item, std::vector<ShadowCaster>& casters) const {
    const Drawable::Geometry geometry = item.drawable->CasterGeometryFor(*_view);
    const Rect footprint = ShadowFootprint(item.bounds, *_frame);
    ForEachPart(*item.drawable, geometry.mesh, [&](int, const Material& material, Mesh::SubMesh run) {
        // Tinted glass shades; glows, smoke and marks on the ground do not.
        if (!material.decal && (!material.IsTransparent() || material.shader == Shader::Glass)) {
            casters.push_back({geometry.mesh, run, geometry.model, footprint});
        }
    });
}

// The view does not limit these: the static map keeps its tiles from frame to frame, so a caster
// behind the camera counts as well.
std::span<const ShadowCaster> SceneGatherer::StaticCasters() {
    _staticCasters.clear();
    for (const Item& item : _items) {
        if (item.drawable->isStatic && Throws(*item.drawable)) {
            AddCasters(item, _staticCasters);
        }
    }
    return _staticCasters;
}

std::span<const ShadowCaster> SceneGatherer::MovingCasters(const Rect& area) {
    for (const Item& item : _items) {
        if (item.drawable->isStatic || !Throws(*item.drawable) ||
            !ShadowFootprint(item.bounds, *_frame).Overlaps(area) ||
            glm::length(item.bounds.Size()) > LargestMovingCaster) {
            continue;
        }
        // Its shadow is looked for down to a few metres below it.
        const float drop = item.bounds.Size().y + 3.0f;
        // Slides the box away from the sun until it is `drop` lower. A box 1.5 m high has a drop
        // of 4.5; with toSun (0.6, 0.8, 0) the fall is (-3.375, -4.5, 0).
        const Vec3 fall = _frame->toSun * (-drop / _frame->toSun.y);
        Bounds shaded = item.bounds;
        shaded.Include({item.bounds.min + fall, item.bounds.max + fall});
        // A shadow that falls only where the occluders hide it is not seen.
        if (_camera->Shows(*item.drawable, shaded, *_view) && !_occluders.Hides(shaded)) {
            AddCasters(item, _movingCasters);
        }
    }
    return _movingCasters;
}

// The first mirroring floor found in view decides, with the top of its bounds as the height.
std::optional<float> SceneGatherer::MirrorHeight() const {
    for (const auto& [drawable, bounds] : _items) {
        if (IsMirror(*drawable) && _camera->Shows(*drawable, bounds, *_view)) {
            return bounds.max.y;
        }
    }
    return std::nullopt;
}

bool SceneGatherer::ShowsMovingShadows(const Item& item) const {
    // A moving caster would meet its own footprint in the test below and so always look at the
    // map. The size limit is the one in MovingCasters: anything larger is not in the map and may
    // still receive shadows from it.
    if (!item.drawable->isStatic && item.drawable->shadows != Shadows::Off &&
        glm::length(item.bounds.Size()) <= LargestMovingCaster) {
        return false;
    }
    if (!item.drawable->isStatic && item.drawable->detail.grouped) {
        return false; // another level of itself throws the shadow
    }
    const Rect footprint = ShadowFootprint(item.bounds, *_frame);
    return std::ranges::any_of(_movingCasters,
                               [&](const ShadowCaster& caster) { return caster.footprint.Overlaps(footprint); });
}

void SceneGatherer::Gather(const View& view, const Options& options, SceneDraws& list) const {
    list.Clear();
    if (options.hidden) {
        options.hidden->Clear();
    }
    for (const Item& item : _items) {
        Drawable& drawable = *item.drawable;
        if (!drawable.detail.shown || drawable.shadows == Shadows::Only ||
            !_camera->Shows(drawable, item.bounds, view) || IsHiddenFrom(drawable, view.Eye())) {
            continue;
        }
        // With the floor at 0, something whose top is at 0.02 is dropped and something that
        // reaches 0.1 stays. The floor itself is left out of its own reflection.
        if (options.mirrorHeight && (item.bounds.max.y < *options.mirrorHeight + 0.03f || IsMirror(drawable))) {
            continue;
        }
        SceneDraws* into = &list;
        // The occluders' depth was drawn from the frame's own view, so it tells nothing about what
        // a mirrored view sees.
        if (!options.mirrorHeight && _occluders.Hides(item.bounds)) {
            if (!options.hidden) {
                continue;
            }
            into = options.hidden;
        }
        const Drawable::Geometry geometry = drawable.GeometryFor(view);
        // Of a large mesh in pieces, those that the view shows. What the occluders hide of the rest goes where hidden
        // things go, so that measuring can tell that none of it would have shown.
        Mesh::PieceSet pieces = Mesh::AllPieces, hiddenPieces = 0;
        if (geometry.mesh && !geometry.mesh->pieces.empty()) {
            pieces = PiecesWhere(*geometry.mesh, geometry.model, [&](const Bounds& box) { return view.Sees(box); });
            // A drawable that is hidden as a whole is not split: its pieces in view all go to the
            // hidden list together.
            if (!options.mirrorHeight && into == &list) {
                hiddenPieces = PiecesWhere(*geometry.mesh, geometry.model,
                                           [&](const Bounds& box) { return _occluders.Hides(box); }) &
                               pieces;
                pieces &= ~hiddenPieces;
            }
        }

        const float nearest = view.DistanceTo(item.bounds);
        const float middle = glm::distance(view.Eye(), item.bounds.Center());
        const int shadows = (options.staticShadows ? Variant::StaticShadows : 0) |
                            (!options.mirrorHeight && ShowsMovingShadows(item) ? Variant::MovingShadows : 0);
        ForEachPart(drawable, geometry.mesh, [&](int slot, const Material& material, Mesh::SubMesh run) {
            Surface surface = Surface::Resolve(material, &drawable.Properties(), &drawable.Properties(slot));
            surface.variant = surface.variant.With(material.shader == Shader::Unlit ? 0 : shadows);
            // Large and small things are best ordered by something between their nearest point and their middle.
            const float distance = material.IsTransparent() ? middle : 0.5f * (nearest + middle);
            // The box as a whole can pass the tests while each piece is out of view or hidden, and
            // then there is nothing to draw.
            if (pieces != 0) {
                into->Add({geometry.mesh, run, pieces, surface, geometry.model, material.order, distance, &drawable});
            }
            if (hiddenPieces != 0 && options.hidden) {
                options.hidden->Add(
                    {geometry.mesh, run, hiddenPieces, surface, geometry.model, material.order, distance, &drawable});
            }
        });
    }
    list.Sort();
}

} // namespace tolvane
