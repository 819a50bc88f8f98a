/*
 * Paints the liveries, plates and rim pictures in code, without image files. Each livery painter
 * starts from a clear canvas and draws in fractions that At turns into pixels, with y rising from
 * the sills; later shapes cover earlier ones, so the order of calls is part of each design.
 * PaintLiveries runs each painter once for its button and hands the painter on for the full image,
 * while plates and rim icons become textures at once.
 */
#include "content/cars/Liveries.h"

#include "content/cars/WheelModels.h"
#include "content/modelling/ImagePainter.h"
#include "content/modelling/Noise.h"
#include "engine/canvas/Sprite.h"
#include "engine/render/Texture.h"

#include <array>
#include <cmath>

namespace tolvane {
namespace {

constexpr int LiveryWidth = 512;  // along the car
constexpr int LiveryHeight = 256; // from the sills to the centre line

// Heights on the livery, as fractions of it.
constexpr float Shoulder = 0.55f;

// Maps fractions to pixels, so At(0.5, 0.3) is (256, 76.8). Values a little below 0 or above 1 put
// a shape's end outside the canvas, where its edge cannot show.
Vec2 At(float u, float v) {
    return {u * LiveryWidth, v * LiveryHeight};
}

const Color Ink = Color::Hex(0x111318);
const Color Snow = Color::Hex(0xF4F4F0);
const Color Amber = Color::Hex(0xFBC30C);

ImagePainter Blank() {
    return ImagePainter(LiveryWidth, LiveryHeight, Color::Clear);
}

ImagePainter TwinStripes() {
    ImagePainter image = Blank();
    // Over hood, roof and trunk, either side of the centre line, with thin dark edges.
    image.Rectangle(At(-0.1f, 0.885f), At(1.1f, 0.955f), Ink);
    // Inset by 0.007 of the height, about 1.8 pixels, which leaves that much of the dark stripe as
    // an edge on both sides.
    image.Rectangle(At(-0.1f, 0.892f), At(1.1f, 0.948f), Snow);
    return image;
}

ImagePainter SideArrow() {
    ImagePainter image = Blank();
    const std::array<Vec2, 7> arrow{At(-0.05f, 0.22f), At(0.78f, 0.22f), At(0.74f, 0.14f), At(0.97f, 0.30f),
                                    At(0.74f, 0.46f),  At(0.78f, 0.38f), At(-0.05f, 0.38f)};
    image.Polygon(arrow, Ink);
    const std::array<Vec2, 7> inner{At(-0.05f, 0.245f), At(0.80f, 0.245f), At(0.78f, 0.20f),  At(0.93f, 0.30f),
                                    At(0.78f, 0.40f),   At(0.80f, 0.355f), At(-0.05f, 0.355f)};
    image.Polygon(inner, Amber);
    return image;
}

ImagePainter Flames() {
    ImagePainter image = Blank();
    // Tongues that lick back from the nose along the flanks and over the hood.
    for (int tongue = 0; tongue < 7; ++tongue) {
        // Tongues start 0.11 apart but are up to 0.14 tall, so neighbours overlap and the later,
        // higher one lies on top.
        const float v = 0.12f + 0.11f * static_cast<float>(tongue);
        // Tips vary through the sine: tongue 0 has reach 0.42 and ends at u = 0.58, and no tongue
        // reaches further than 0.58 from the nose.
        const float reach = 0.42f + 0.16f * std::sin(static_cast<float>(tongue) * 2.3f);
        const Vec2 tip = At(1.0f - reach, v + 0.05f);
        const std::array<Vec2, 5> flame{At(1.05f, v - 0.06f), At(1.0f - reach * 0.55f, v - 0.05f), tip,
                                        At(1.0f - reach * 0.6f, v + 0.08f), At(1.05f, v + 0.07f)};
        // The gradient ends at the tongue's own tip, so long and short tongues alike are full red
        // there.
        image.Polygon(flame, Brush::Linear(At(1.0f, 0.0f), Color::Hex(0xFFE14A), tip, Color::Hex(0xE8380E)));
    }
    return image;
}

ImagePainter Checkers() {
    ImagePainter image = Blank();
    // A chequered band down the flank behind the doors, fading out towards the tail.
    constexpr float Cell = 0.055f;
    for (int column = 0; column < 5; ++column) {
        for (int row = 0; row < 10; ++row) {
            if ((column + row) % 2 == 0) {
                continue;
            }
            // The canvas is twice as wide as it is high, so half a cell in u matches a whole cell
            // in v: both come to about 14 pixels, and the checks are square.
            const float u = 0.18f + Cell * 0.5f * static_cast<float>(column);
            const float v = 0.04f + Cell * static_cast<float>(row);
            image.Rectangle(At(u, v), At(u + Cell * 0.5f, v + Cell), Ink.WithAlpha(0.35f + 0.13f * column));
        }
    }
    image.Rectangle(At(0.46f, 0.04f), At(0.475f, 0.6f), Snow);
    image.Rectangle(At(0.485f, 0.04f), At(0.495f, 0.6f), Snow);
    return image;
}

ImagePainter Lightning() {
    ImagePainter image = Blank();
    const std::array<Vec2, 6> bolt{At(0.05f, 0.34f), At(0.38f, 0.30f), At(0.34f, 0.18f),
                                   At(0.95f, 0.26f), At(0.60f, 0.28f), At(0.64f, 0.40f)};
    // The softness stays set until changed: the wide blue glow needs a blurred edge, and it goes
    // back to 1 before the narrow core is drawn over it.
    image.SetSoftness(8.0f);
    image.Polyline(bolt, 22.0f, Color::Hex(0x38B6FF).WithAlpha(0.6f));
    image.SetSoftness(1.0f);
    image.Polyline(bolt, 9.0f, Snow);
    return image;
}

ImagePainter Camouflage() {
    ImagePainter image = Blank();
    const std::array<Color, 4> shades{Color::Hex(0x4B5233), Color::Hex(0x6E6A45), Color::Hex(0x2E3324),
                                      Color::Hex(0x8A8360)};
    image.Fill(Brush([&](Vec2 point) {
        const float blotch = noise::Fractal(point / 46.0f, 3, 17);
        // Noise below 1/3 takes shade 0, from 1/3 shade 1, from 1/2 shade 2 and from 2/3 shade 3;
        // 0.4, for example, gives int(2.4) - 1 = 1. The clamp keeps the index inside the array at
        // either end.
        const int band = std::clamp(static_cast<int>(blotch * 6.0f) - 1, 0, 3);
        return shades[static_cast<std::size_t>(band)];
    }));
    return image;
}

ImagePainter SunsetFade() {
    ImagePainter image = Blank();
    // Dark at the sills, rising through magenta into clear just above the shoulder.
    image.Rectangle(At(-0.1f, -0.1f), At(1.1f, Shoulder + 0.05f), Brush([](Vec2 point) {
                        // t is 0 at the sills and 1 at the rectangle's top, v = 0.6 or y = 153.6.
                        // Each half of it covers one blend, and both give mid at 0.5, so no seam
                        // shows; y = 38.4 has t = 0.25 and lies halfway from low to mid.
                        const float t = point.y / (LiveryHeight * (Shoulder + 0.05f));
                        const Color low = Color::Hex(0x2A0F45);
                        const Color mid = Color::Hex(0xE0336E);
                        const Color high = Color::Hex(0xFF9A3C).WithAlpha(0.0f);
                        return t < 0.5f ? math::Lerp(low, mid, t * 2.0f) : math::Lerp(mid, high, t * 2.0f - 1.0f);
                    }));
    return image;
}

ImagePainter Pinstripes() {
    ImagePainter image = Blank();
    // Gold coachlines along the shoulder and the sills, swept up at the nose.
    for (const float v : {Shoulder - 0.04f, Shoulder - 0.075f}) {
        const std::array<Vec2, 4> line{At(0.02f, v), At(0.8f, v), At(0.92f, v + 0.05f), At(0.98f, v + 0.15f)};
        image.Polyline(line, 4.0f, Amber);
    }
    image.Rectangle(At(-0.1f, 0.05f), At(1.1f, 0.065f), Amber);
    return image;
}

ImagePainter TigerStripes() {
    ImagePainter image = Blank();
    for (int stripe = 0; stripe < 11; ++stripe) {
        const float u = 0.06f + 0.085f * static_cast<float>(stripe);
        const float lean = 0.04f * std::sin(static_cast<float>(stripe) * 1.7f);
        const std::array<Vec2, 4> claw{At(u, 1.02f), At(u + 0.035f, 1.02f), At(u + 0.02f + lean, 0.55f),
                                       At(u - 0.01f + lean, 0.62f)};
        image.Polygon(claw, Ink);
    }
    return image;
}

ImagePainter Roundel() {
    ImagePainter image = Blank();
    // A racing roundel on each door, with a band over the roof.
    image.Circle(At(0.5f, 0.3f), 0.13f * LiveryHeight, Ink);
    // Radii are in pixels, taken from the height alone, so the discs stay round on the oblong
    // canvas; here 0.11 gives about 28.
    image.Circle(At(0.5f, 0.3f), 0.11f * LiveryHeight, Snow);
    image.Ring(At(0.5f, 0.3f), 0.07f * LiveryHeight, 7.0f, Color::Hex(0xD42A2A));
    image.Rectangle(At(0.46f, 0.62f), At(0.54f, 1.05f), Color::Hex(0xD42A2A));
    return image;
}

/// A side view of a plain body with the livery on it, for the livery's button.
SpritePtr LiveryIcon(const ImagePainter& livery) {
    constexpr int Width = 160;
    constexpr int Height = 96;
    ImagePainter icon(Width, Height, Color::Clear);
    const Color body = Color::Hex(0x7A7F88);
    icon.Rectangle({8.0f, 22.0f}, {152.0f, 64.0f}, body, 18.0f);
    icon.Rectangle({44.0f, 52.0f}, {118.0f, 84.0f}, body, 14.0f);
    ImagePainter paint(Width, Height, Color::Clear);
    paint.Fill(Brush([&](Vec2 point) {
        // The body's length, x from 8 to 152, spans u, and the height from the sills at 22 to the
        // roof at 84 spans v. Stopping at 0.999 keeps the index in range: 0.999 * 512 truncates to
        // 511, where 1.0 would ask for pixel 512.
        const float u = std::clamp((point.x - 8.0f) / 144.0f, 0.0f, 0.999f);
        const float v = std::clamp((point.y - 22.0f) / 62.0f, 0.0f, 0.999f);
        return livery.Pixel(static_cast<int>(u * LiveryWidth), static_cast<int>(v * LiveryHeight));
    }));
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            Color shown = icon.Pixel(x, y);
            if (shown.a > 0.0f) {
                const Color over = paint.Pixel(x, y);
                // The livery's alpha sets how much of it covers the grey body, and the
                // silhouette's own alpha is kept, so its soft edges stay as they were.
                shown = math::Lerp(shown, over.WithAlpha(shown.a), over.a);
                icon.SetPixel(x, y, shown);
            }
        }
    }
    // Window and wheels are drawn after the livery is merged in, or it would run over them.
    icon.Rectangle({44.0f, 60.0f}, {116.0f, 78.0f}, Color::Hex(0x1B2430), 10.0f);
    for (const float x : {38.0f, 122.0f}) {
        icon.Circle({x, 22.0f}, 15.0f, Color::Hex(0x16171A));
        icon.Circle({x, 22.0f}, 8.0f, Color::Hex(0xB9BCC2));
    }
    return Sprite::FromTexture(icon.ToTexture());
}

constexpr int PlateWidth = 128;
constexpr int PlateHeight = 32;

struct PlateArt {
    const char* id;
    const char* name;
    PlateType type;
    Color board;
    Color band;
    Color edge;
};

ImagePainter PaintPlate(const PlateArt& art) {
    const bool isShort = art.type == PlateType::Short;
    const int width = isShort ? 64 : PlateWidth;
    const int height = isShort ? 32 : PlateHeight;
    const Vec2 size(width, height);
    ImagePainter image(width, height, art.edge);
    image.Rectangle({2.0f, 2.0f}, size - 2.0f, art.board, 3.0f);
    // A clear band colour means a plate without a band.
    if (art.band.a > 0.0f) {
        image.Rectangle({2.0f, 2.0f}, {9.0f, size.y - 2.0f}, art.band, 2.0f);
    }
    return image;
}

} // namespace

std::vector<LiveryPreset> PaintLiveries() {
    struct Entry {
        const char* id;
        const char* name;
        ImagePainter (*paint)();
    };
    const std::array<Entry, 10> entries{{
        {"twin_stripes", "Twin Stripes", TwinStripes},
        {"side_arrow", "Side Arrow", SideArrow},
        {"flames", "Hot Rod Flames", Flames},
        {"checkers", "Chequered", Checkers},
        {"lightning", "Lightning", Lightning},
        {"camo", "Woodland Camo", Camouflage},
        {"sunset", "Sunset Fade", SunsetFade},
        {"pinstripe", "Gold Pinstripe", Pinstripes},
        {"tiger", "Tiger", TigerStripes},
        {"roundel", "Roundel", Roundel},
    }};
    std::vector<LiveryPreset> liveries;
    // The lambda copies the function pointer out of the entry, because entries is gone once this
    // returns while the presets live on.
    for (const Entry& entry : entries) {
        // The icon is painted now; the livery itself only while a car shows it.
        liveries.push_back({.id = entry.id,
                            .displayName = entry.name,
                            .paint = [paint = entry.paint] { return paint().ToImage(); },
                            .icon = LiveryIcon(entry.paint())});
    }
    return liveries;
}

std::vector<PlatePreset> PaintPlates() {
    const std::array<PlateArt, 8> plates{{
        {"midnight", "Midnight", PlateType::Long, Color::Hex(0x15171C), Amber, Color::Hex(0x3A3D44)},
        {"cobalt", "Cobalt", PlateType::Long, Color::Hex(0x1C3F8C), Color::Hex(0xF4F4F0), Color::Hex(0x0E1F46)},
        {"racing_red", "Racing Red", PlateType::Long, Color::Hex(0x9E1B1F), Color::Clear, Color::Hex(0xF4F4F0)},
        {"emerald", "Emerald", PlateType::Long, Color::Hex(0x0F5A3A), Amber, Color::Hex(0x083322)},
        {"carbon", "Carbon", PlateType::Long, Color::Hex(0x2A2C31), Color::Hex(0x38B6FF), Color::Hex(0x101114)},
        {"plum", "Plum", PlateType::Long, Color::Hex(0x4B1E5A), Color::Hex(0xE0336E), Color::Hex(0x24102B)},
        {"square_black", "Square Black", PlateType::Short, Color::Hex(0x15171C), Color::Clear, Color::Hex(0xB9BCC2)},
        {"square_gold", "Square Gold", PlateType::Short, Color::Hex(0x7A5A0C), Color::Clear, Amber},
    }};
    std::vector<PlatePreset> presets;
    for (const PlateArt& art : plates) {
        ImagePainter image = PaintPlate(art);
        // Compared as a string_view, since == on the two char pointers would compare addresses.
        // The mottling has to come before the texture is made.
        if (std::string_view(art.id) == "carbon") {
            image.Mottle(0.12f);
        }
        const auto texture = image.ToTexture();
        presets.push_back({.id = art.id,
                           .displayName = art.name,
                           .plateType = art.type,
                           .texture = texture,
                           .icon = Sprite::FromTexture(texture)});
    }
    return presets;
}

std::vector<SpritePtr> PaintRimIcons() {
    constexpr float Size = 128.0f;
    constexpr float Radius = 54.0f;
    const Vec2 center(Size / 2.0f);
    std::vector<SpritePtr> icons;
    for (const RimDesign& rim : RimDesigns()) {
        ImagePainter image(static_cast<int>(Size), static_cast<int>(Size), Color::Clear);
        image.Circle(center, Radius + 8.0f, Color::Hex(0x18191C)); // tyre
        image.Circle(center, Radius, Color::Hex(0x2B2D31));        // the drum behind the spokes
        image.Ring(center, Radius * (1.0f - rim.lip * 0.5f), Radius * rim.lip + 2.0f, rim.color);
        const auto spoke = [&](const std::vector<Vec3>& bar, float side, float angle) {
            std::vector<Vec2> points;
            float width = 0.0f;
            const Vec2 out(std::cos(angle), std::sin(angle));
            const Vec2 across(-out.y, out.x);
            // A bar's points are in units of the rim's radius: x runs outwards along the spoke, y
            // sideways, and z is half the width there. Polyline takes one width, so the points'
            // widths are averaged: z of 0.1 and 0.05 give 10.8 and 5.4, drawn as 8.1 pixels.
            for (const Vec3& point : bar) {
                points.push_back(center + (out * point.x + across * (point.y * side)) * Radius);
                width += point.z * 2.0f * Radius;
            }
            image.Polyline(points, width / static_cast<float>(bar.size()), rim.color);
        };
        for (int copy = 0; copy < rim.count; ++copy) {
            const float angle = glm::two_pi<float>() * static_cast<float>(copy) / static_cast<float>(rim.count);
            for (const auto& bar : rim.bars) {
                spoke(bar, 1.0f, angle);
            }
            // A pair is modelled once and drawn twice, with side flipping y to mirror it across
            // the spoke's axis.
            for (const auto& bar : rim.pairs) {
                spoke(bar, 1.0f, angle);
                spoke(bar, -1.0f, angle);
            }
        }
        // Goes on last to cover the inner ends of the spokes.
        image.Circle(center, Radius * rim.hub, rim.color.Shaded(0.85f));
        image.Circle(center, Radius * rim.hub * 0.4f, Color::Hex(0x45484F));
        icons.push_back(Sprite::FromTexture(image.ToTexture()));
    }
    return icons;
}

} // namespace tolvane
