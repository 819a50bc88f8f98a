#include "content/city/art/CityMaterials.h"

#include "content/city/art/AtlasPainter.h"
#include "content/city/art/CityAtlas.h"
#include "content/modelling/Noise.h"
#include "engine/core/GameStatic.h"
#include "engine/math/Random.h"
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

/// Sprays of leaves, lighter ones over darker ones.
std::shared_ptr<Texture> Leaves() {
    constexpr int Size = 128;
    constexpr int Count = 900;
    Image image(Size, Size, Color::White.Shaded(0.68f));
    const AtlasPainter painter(image, {}, {Size, Size});
    Random random(13);
    for (int leaf = 0; leaf < Count; ++leaf) {
        const Vec2 stem{random.Value() * Size, random.Value() * Size};
        const Vec2 tip = random.InsideUnitCircle() * 4.0f;
        const Color color = Color::White.Shaded(math::Lerp(0.72f, 0.97f, static_cast<float>(leaf) / Count));
        const Vec2 wrap = glm::sign(0.5f * Size - stem) * static_cast<float>(Size);
        for (const Vec2& copy : {stem, stem + wrap, stem + Vec2(wrap.x, 0.0f), stem + Vec2(0.0f, wrap.y)}) {
            painter.Line(copy, copy + tip, 3.6f, color);
        }
    }
    for (const int x : {0, Size - 1}) {
        image.At(x, 0) = image.At(x, Size - 1) = Color::White; // around PlainTexel
    }
    return std::make_shared<Texture>(std::move(image));
}

/// The largest texture of the city, and the same on every visit, so it is painted once for the game and kept. Made
/// anew for each visit, the old one was not always freed when the city went: the GL driver keeps the command buffers
/// that last drew it, and what they hold, until it next needs them, which in the garage may be never. That left 21 MB
/// more in the garage after some visits than after others. Kept, it costs the same after every visit, and later visits
/// neither paint nor upload it.
GameStatic<std::shared_ptr<Texture>> facadeAtlas;

std::shared_ptr<Texture> FacadeAtlas() {
    if (!*facadeAtlas) {
        facadeAtlas = std::make_shared<Texture>(atlas::Paint());
        (*facadeAtlas)->KeepPixelsOnlyUntilUploaded();
    }
    return *facadeAtlas;
}

} // namespace

CityMaterials::CityMaterials() {
    const auto at = [this](CityLayer layer) -> std::shared_ptr<Material>& {
        return _materials[static_cast<int>(layer)];
    };
    at(CityLayer::Facades) = at(CityLayer::Signs) = std::make_shared<Material>(Shader::Facade);
    at(CityLayer::Facades)->SetTexture("_BaseMap", FacadeAtlas());
    at(CityLayer::Bulk) = Material::Lit();
    at(CityLayer::Street) = at(CityLayer::Trim) = Material::Lit();
    at(CityLayer::Street)->SetTexture("_BaseMap", Leaves());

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
