/*
 * Makes the soft disc materials and appends quads to a mesh that can be drawn with them.
 */
#include "engine/render/internal/Sprites.h"

#include "engine/render/Texture.h"

namespace tolvane {

namespace {

std::shared_ptr<Material> MakeSoftDiscMaterial(Blend blend) {
    constexpr int Side = 64;
    Image disc(Side, Side);
    for (int y = 0; y < Side; ++y) {
        for (int x = 0; x < Side; ++x) {
            // Runs from nearly 1 in the middle to 0 at the rim, and is clamped to 0 in the
            // corners. At 0.5 a glow has an alpha of about 0.22.
            const float inside = math::Clamp01(1.0f - glm::length((Vec2(x, y) + 0.5f) * (2.0f / Side) - 1.0f));
            // A glow has a bright core; a puff is full nearly to its rim.
            const float alpha = blend == Blend::Additive ? std::pow(inside, 2.2f) : math::SmoothStep(0, 1, inside);
            disc.At(x, y) = Color::White.WithAlpha(alpha);
        }
    }
    // Clamping keeps filtering at one edge from mixing in the opposite one.
    const TextureSampling sampling{.wrap = TextureWrap::Clamp, .mipmaps = false};
    auto material = Material::Unlit(Color::White, blend, std::make_shared<Texture>(std::move(disc), sampling));
    material->twoSided = true;
    return material;
}

} // namespace

// The first call makes both materials, and later calls share them, so a change to one shows
// wherever it is used.
std::shared_ptr<Material> SoftDiscMaterial(Blend blend) {
    static const auto Puff = MakeSoftDiscMaterial(Blend::Alpha);
    static const auto Glow = MakeSoftDiscMaterial(Blend::Additive);
    return blend == Blend::Additive ? Glow : Puff;
}

void AddSprite(Mesh& mesh, const Vec3& center, const Vec3& halfRight, const Vec3& halfUp, Color32 color) {
    // Read before the corners are added, so that the indices start at this quad. Positions, uvs
    // and colors grow together and must be equally long beforehand.
    const auto first = static_cast<std::uint32_t>(mesh.positions.size());
    for (const Vec2& corner : {Vec2(0, 0), Vec2(0, 1), Vec2(1, 1), Vec2(1, 0)}) {
        mesh.positions.push_back(center + halfRight * (corner.x * 2.0f - 1.0f) + halfUp * (corner.y * 2.0f - 1.0f));
        mesh.uvs.push_back(corner);
        mesh.colors.push_back(color);
    }
    mesh.indices.insert(mesh.indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

} // namespace tolvane
