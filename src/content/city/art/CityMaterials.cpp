#include "content/city/art/CityMaterials.h"

#include "content/city/art/CityAtlas.h"
#include "content/modelling/Noise.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace tolvane {
namespace {

constexpr int GroundTextureSize = 256;

/// Ground is drawn after what stands on it and after its paint, so that hidden pixels are never shaded.
enum Order { Standing, Paint, Ground, Sea };

/// The textures are grey, and the vertices give them their colour.
template <class Shade>
std::shared_ptr<Material> GroundMaterial(Shade shade) {
    Image image(GroundTextureSize, GroundTextureSize);
    for (int y = 0; y < GroundTextureSize; ++y) {
        for (int x = 0; x < GroundTextureSize; ++x) {
            image.At(x, y) = Color::White.Shaded(shade(x, y));
        }
    }
    auto material = Material::Lit();
    material->SetTexture("_BaseMap", std::make_shared<Texture>(std::move(image)));
    material->order = Ground;
    return material;
}

float Blotches(int x, int y, int cells, std::uint32_t seed) {
    return noise::Smooth(Vec2(x, y) * (static_cast<float>(cells) / GroundTextureSize), seed, cells);
}

float Tarmac(int x, int y) {
    return 0.82f + 0.07f * noise::White(x, y, 1) + 0.05f * Blotches(x, y, 24, 2) + 0.06f * Blotches(x, y, 4, 3);
}

float Slabs(int x, int y) {
    constexpr int Slab = 32;
    const float joint = x % Slab == 0 || y % Slab == 0 ? 0.8f : 1.0f;
    return joint * (0.88f + 0.08f * noise::White(x / Slab, y / Slab, 4) + 0.04f * noise::White(x, y, 5));
}

float Turf(int x, int y) {
    return 0.72f + 0.12f * noise::White(x, y, 6) + 0.09f * Blotches(x, y, 40, 7) + 0.07f * Blotches(x, y, 7, 8);
}

} // namespace

CityMaterials::CityMaterials() {
    const auto at = [this](CityLayer layer) -> std::shared_ptr<Material>& {
        return _materials[static_cast<int>(layer)];
    };
    at(CityLayer::Facades) = at(CityLayer::Signs) = std::make_shared<Material>(Shader::Facade);
    at(CityLayer::Facades)->SetTexture("_BaseMap", std::make_shared<Texture>(atlas::Paint()));
    at(CityLayer::Bulk) = at(CityLayer::Street) = at(CityLayer::Trim) = Material::Lit();

    at(CityLayer::Markings) = Material::Lit();
    at(CityLayer::Markings)->decal = true;
    at(CityLayer::Markings)->order = Paint;
    at(CityLayer::Tarmac) = GroundMaterial(Tarmac);
    at(CityLayer::Slabs) = GroundMaterial(Slabs);
    at(CityLayer::Turf) = GroundMaterial(Turf);

    at(CityLayer::Water) = std::make_shared<Material>(Shader::Water);
    at(CityLayer::Water)->order = Sea;
}

} // namespace tolvane
