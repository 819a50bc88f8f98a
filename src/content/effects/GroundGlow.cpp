/*
 * Builds the picture and the mesh of a ground marker, which have to agree: the shaft takes its
 * light from one point of the ring's picture, so a new rim radius needs a matching `Shape::rimU`.
 * The picture holds its light in the alpha and leaves the colour to the material. Both are kept by
 * path, so another look or shape needs a path of its own.
 */
#include "content/effects/GroundGlow.h"

#include "content/modelling/ImagePainter.h"
#include "content/modelling/MeshBuilder.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/scene/Resources.h"

#include <cmath>

namespace tolvane::GroundGlow {

std::shared_ptr<Texture> RingTexture(std::string_view path, const RingLook& look) {
    return Resources::Shared<Texture>(path, [&] {
        constexpr int Size = 128;
        ImagePainter image(Size, Size);
        for (int y = 0; y < Size; ++y) {
            for (int x = 0; x < Size; ++x) {
                const Vec2 point = (Vec2(x, y) + 0.5f) / static_cast<float>(Size) * 2.0f - 1.0f;
                const float radius = glm::length(point);
                // A bell curve around the rim: full at `rimRadius`, down to 0.37 one `rimWidth` to
                // either side.
                float light = std::exp(-math::Square((radius - look.rimRadius) / look.rimWidth));
                if (look.dashes > 0) {
                    // The cosine peaks `dashes` times in a turn; a whole number lets the pattern
                    // join up where the angle jumps from pi to -pi.
                    const float dash =
                        0.5f + 0.5f * std::cos(static_cast<float>(look.dashes) * std::atan2(point.y, point.x));
                    light += std::exp(-math::Square((radius - look.dashRadius) / look.dashWidth)) * dash;
                }
                light += look.pool * math::SmoothStep(1.0f, 0.0f, radius / 0.9f);
                image.SetPixel(x, y, Color::White.WithAlpha(radius < 1.0f ? math::Clamp01(light) : 0.0f));
            }
        }
        return image.ToTexture();
    });
}

std::shared_ptr<Mesh> RingAndShaft(std::string_view path, const Shape& shape) {
    return Resources::Shared<Mesh>(path, [&] {
        MeshBuilder glow;
        const float h = shape.ringHalfSize;
        glow.Quad({-h, 0.04f, -h}, {-h, 0.04f, h}, {h, 0.04f, h}, {h, 0.04f, -h});

        // With the defaults, u = 0.93 is the point 0.93 * 2 - 1 = 0.86, right on the rim.
        glow.SetUv({shape.rimU, 0.5f});
        const auto at = [&](int step, float y, float radius) {
            // The last step is a full turn and lands on step 0, which closes the shaft.
            const float angle = math::TwoPi * static_cast<float>(step) / static_cast<float>(shape.segments);
            return Vec3(radius * std::cos(angle), y, radius * std::sin(angle));
        };
        const Color foot = Color::White.Shaded(shape.footShade);
        for (int i = 0; i < shape.segments; ++i) {
            glow.SetColor(foot);
            const std::uint32_t a = glow.AddVertex(at(i, 0.0f, shape.footRadius), math::Up);
            const std::uint32_t b = glow.AddVertex(at(i + 1, 0.0f, shape.footRadius), math::Up);
            // Black adds nothing in an additive material, so the shaft fades out towards its top.
            glow.SetColor(Color::Black);
            const std::uint32_t c = glow.AddVertex(at(i + 1, shape.top, shape.topRadius), math::Up);
            const std::uint32_t d = glow.AddVertex(at(i, shape.top, shape.topRadius), math::Up);
            glow.AddTriangle(a, c, b);
            glow.AddTriangle(a, d, c);
        }
        return glow.ToMesh();
    });
}

} // namespace tolvane::GroundGlow
