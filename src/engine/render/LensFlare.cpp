/*
 * Rebuilds two sprites, a disc and a flat streak, each time a view asks for them, turned to that
 * view's eye. They grow with distance, so the glow keeps its size on the screen.
 */
#include "engine/render/LensFlare.h"

#include "engine/render/View.h"
#include "engine/render/internal/Sprites.h"
#include "engine/scene/Transform.h"

namespace tolvane {

namespace {

constexpr float Dimmest = 0.02f;
constexpr float StandOff = 0.35f; // m towards the camera, to clear the bodywork around the lamp

} // namespace

LensFlare::LensFlare() {
    materials = {SoftDiscMaterial(Blend::Additive)};
    shadows = Shadows::Off;
}

Bounds LensFlare::WorldBounds() const {
    return brightness > Dimmest ? Bounds::FromCenter(GetTransform().Position(), math::One) : Bounds();
}

Drawable::Geometry LensFlare::GeometryFor(const View& view) {
    const Vec3 center = math::MoveTowards(GetTransform().Position(), view.Eye(), StandOff);
    const float strength = std::sqrt(math::Clamp01(brightness));
    // With size 0.14 and brightness 0.25 the strength is 0.5, so at 10 m the radius is 0.35 m. The
    // square root lets a faint lamp show early.
    const float radius = 0.5f * size * strength * glm::distance(center, view.Eye());
    const Vec3 right = view.EyePose().Right() * radius;
    const Vec3 up = view.EyePose().Up() * radius;

    _glow.Clear();
    AddSprite(_glow, center, right, up, color.WithAlpha(strength));
    AddSprite(_glow, center, right * 1.8f, up * 0.14f, color.WithAlpha(0.6f * strength)); // the streak that a lens adds
    return {&_glow};
}

} // namespace tolvane
