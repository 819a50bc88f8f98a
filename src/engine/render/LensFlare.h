#pragma once

#include "engine/render/Drawable.h"
#include "engine/render/Mesh.h"

namespace tolvane {

/// The glare around a lamp: a glow that faces the camera and is hidden by what stands in front of it.
class LensFlare final : public Drawable {
public:
    LensFlare();

    Color color = Color::White;
    /// At 0 or less nothing is drawn. It sets how strong the glow is and, up to 1, how large.
    float brightness = 0.0f;
    /// The glow's height at full brightness, as a share of its distance from the camera.
    float size = 0.14f;

    Bounds WorldBounds() const override;
    Geometry GeometryFor(const View& view) override;

private:
    Transient<Mesh> _glow;
};

} // namespace tolvane
