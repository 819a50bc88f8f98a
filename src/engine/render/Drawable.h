#pragma once

#include "engine/core/Transient.h"
#include "engine/math/Bounds.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

#include <optional>

namespace tolvane {

class Mesh;
class View;

enum class Shadows {
    Off, // throws none, but shows those of others: ground, floors, turntables
    On,
    Only, // is not drawn itself
};

/// A component that the cameras draw: a mesh, particles, a trail or a flare.
///
/// Static things throw shadows up to 200 m away and show every shadow. Moving things throw them near the camera only,
/// and those that do show just the static shadows, so none can shade itself.
class Drawable : public Component {
public:
    /// One for each sub-mesh.
    std::vector<std::shared_ptr<Material>> materials;
    Shadows shadows = Shadows::On;
    /// A promise never to move or change shape. Enabling or disabling a static thing that throws a shadow redraws all
    /// static shadows, which takes several frames' time: leave it off for props that break.
    bool isStatic = false;
    /// From the camera to the nearest point of the bounds, in metres; 0 for no limit.
    float drawDistance = 0.0f;
    /// For what something else hides from every eye behind a plane, as the closed back of a tyre hides the rim: the
    /// plane (normal, offset) in the object's own space. The camera draws it only while its eye lies on the side that
    /// the normal points to, dot(normal, eye) + offset >= 0. Shadows are thrown wherever the eye is.
    std::optional<Vec4> seenOnlyFrom;

    /// Null when there is no such slot.
    std::shared_ptr<Material> SharedMaterial(int slot = 0) const;
    /// The slot's material, first replaced by a copy unless this component has made it.
    std::shared_ptr<Material> OwnMaterial(int slot = 0);

    /// Lays a copy of the block over all materials, or over one slot's. An empty block takes it away.
    void SetProperties(const PropertyBlock& block) { _properties = block; }
    void SetProperties(const PropertyBlock& block, int slot);
    const PropertyBlock& Properties() const { return _properties; }
    const PropertyBlock& Properties(int slot) const;

    virtual Bounds WorldBounds() const = 0;
    /// Whether it is enabled and within the view of an enabled camera. Things in front of it do not count.
    bool IsSeen() const;
    /// Whether it is enabled and within its draw distance of an enabled camera, wherever that camera looks: what is
    /// out of view may still throw a shadow into it.
    bool IsWithinReach() const;

    // For the renderer.

    struct Geometry {
        const Mesh* mesh = nullptr;
        Mat4 model{1.0f};
    };
    /// What to draw in that view. It holds until the next call.
    virtual Geometry GeometryFor(const View& view) = 0;
    /// What throws the shadow while that view is drawn; by default what the view shows.
    virtual Geometry CasterGeometryFor(const View& view) { return GeometryFor(view); }

    /// What a LodGroup has chosen for it.
    struct Detail {
        bool grouped = false;
        bool shown = true;
        bool throwsShadow = true;
    };
    Detail detail;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    PropertyBlock _properties;
    std::vector<PropertyBlock> _slotProperties;
    Transient<std::vector<std::weak_ptr<Material>>> _ownMaterials;
};

} // namespace tolvane
