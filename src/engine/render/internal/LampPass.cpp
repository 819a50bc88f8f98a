/*
 * Adds the light of a few lamps to an already drawn picture, with one screen pass for each lamp
 * that reads the depth as a texture. Choose gathers the lamps in view and keeps the most
 * important, each with the part of the screen it can reach. Begin sets up the program, target and
 * blending, and Draw then runs the shader inside each lamp's rectangle only. Draw finally binds
 * the full target again, so later passes have their depth back.
 */
#include "engine/render/internal/LampPass.h"

#include "engine/render/ActiveSet.h"
#include "engine/render/Light.h"
#include "engine/render/View.h"
#include "engine/render/internal/Programs.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"

namespace tolvane {

namespace {

constexpr std::size_t MaxLamps = 4;
constexpr float MaxRange = 30.0f;     // m; further out a lamp is lost in the daylight
constexpr float MaxDistance = 60.0f;  // m from the camera
constexpr float VisibleShare = 0.75f; // of the range; the shader's falloff is nearly 0 beyond

float HalfAngleOf(const Light& light) {
    // The stored angle spans the whole cone in degrees: 60 gives a half angle of 0.52 radians.
    return math::Clamp(light.spotAngle, 1.0f, 170.0f) * 0.5f * math::DegToRad;
}

/// The box around the light's reach, in its own space.
Bounds ReachOf(const Light& light, float range) {
    const float reach = range * VisibleShare;
    if (light.shape == LightShape::Point) {
        return {Vec3(-reach), Vec3(reach)};
    }
    // The cone opens along +z and is widest at its rounded end: a range of 10 m and an angle of 60
    // degrees give a reach of 7.5 m and a radius of 3.75 m.
    const float radius = reach * std::sin(HalfAngleOf(light));
    return {{-radius, -radius, 0.0f}, {radius, radius, reach}};
}

Vec4 ScreenAreaOf(const Bounds& box, const Mat4& toClip) {
    Bounds area;
    for (int corner = 0; corner < 8; ++corner) {
        // The bits of the number pick the near or far side on each axis: corner 5 takes max x, min
        // y and max z.
        const Vec4 clip = toClip * Vec4(glm::mix(box.min, box.max, glm::bvec3(corner & 1, corner & 2, corner & 4)), 1);
        // Dividing by w makes no sense for a corner beside or behind the eye, so the whole screen
        // is taken.
        if (clip.w < 0.01f) {
            return {-1.0f, -1.0f, 1.0f, 1.0f};
        }
        area.Include(Vec3(clip) / clip.w);
    }
    return glm::clamp(Vec4(area.min.x, area.min.y, area.max.x, area.max.y), -1.0f, 1.0f);
}

} // namespace

void LampPass::Choose(const View& view, std::uint32_t layerMask) {
    _lamps.clear();
    for (const Light* light : ActiveSet<Light>::All()) {
        if (light->mode == LightMode::PerVertex || light->intensity < 0.05f || light->range <= 0.0f ||
            !Layers::Contains(layerMask, light->Object().Layer())) {
            continue;
        }
        const Pose pose = light->GetTransform().GetPose();
        const float range = std::min(light->range, MaxRange);
        const float distance = glm::distance(view.Eye(), pose.position);
        const Bounds reach = ReachOf(*light, range);
        if (distance < MaxDistance && view.Sees(reach.Transformed(pose.Matrix()))) {
            // Lamps marked PerPixel outrank others by a factor of 100. Intensity 2 and range 10 m
            // at 9 m away score 2 without it and 200 with it.
            const float weight = light->mode == LightMode::PerPixel ? 100.0f : 1.0f;
            _lamps.push_back({light, range, ScreenAreaOf(reach, view.ViewProjection() * pose.Matrix()),
                              weight * light->intensity * range / (1.0f + distance)});
        }
    }
    std::ranges::sort(_lamps, std::greater(), &Lamp::importance);
    _lamps.resize(std::min(_lamps.size(), MaxLamps));
}

void LampPass::Begin(const gl::Target& target) {
    if (!_program) {
        _program = LoadSceneProgram("screen.vert", "lamp.frag");
        _lampUniform = _program.Uniform("uLamp");
    }

    target.BindWithoutDepth();
    _program.Use();
    gl::BindTexture(TextureUnit::Base, target.DepthTexture());
    glEnable(GL_BLEND);
    // The result is picture * lamp + picture: 0.4 under a lamp value of 0.5 becomes 0.6, and black
    // stays black.
    glBlendFunc(GL_DST_COLOR, GL_ONE);
}

// One draw gets the driver to finish work it may put off until a program is first used. Unlike
// Draw, this leaves blending on and the target bound without depth.
void LampPass::WarmUp(const gl::Target& target) {
    Begin(target);
    gl::DrawScreenTriangle();
}

void LampPass::Draw(const View& view, std::uint32_t layerMask, const gl::Target& target, DrawStats& stats) {
    Choose(view, layerMask);
    if (_lamps.empty()) {
        return;
    }
    Begin(target);
    glEnable(GL_SCISSOR_TEST);
    for (const auto& [light, range, area, importance] : _lamps) {
        const Pose pose = light->GetTransform().GetPose();
        // Lower than any cosine, so no direction falls outside the cone.
        constexpr float NoCone = -3.0f;
        const float cone = light->shape == LightShape::Spot ? std::cos(HalfAngleOf(*light)) : NoCone;
        const std::array values{Vec4(pose.position, 1.0f / (range * range)), Vec4(pose.Forward(), cone),
                                Vec4(ToLight(light->color) * light->intensity, 0.0f)};
        glUniform4fv(_lampUniform, values.size(), &values[0].x);

        // From -1..1 to pixels: -0.5 to 0.5 on a target 800 wide becomes 200 to 600.
        const glm::ivec4 pixels = (area * 0.5f + 0.5f) * Vec4(target.Size(), target.Size());
        glScissor(pixels.x, pixels.y, pixels.z - pixels.x, pixels.w - pixels.y);
        gl::DrawScreenTriangle();
        ++stats.draws;
    }
    glDisable(GL_SCISSOR_TEST);
    // The depth texture has to leave its unit before the framebuffer that it is attached to comes
    // back.
    gl::BindTexture(TextureUnit::Base, 0);
    target.Bind();
}

} // namespace tolvane
