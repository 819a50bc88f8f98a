/*
 * Paints the loading poster pixel by pixel: a car on a bridge in front of a city, at sunset or at
 * night. The poster is painted from back to front, each step covering parts of the one before, so
 * the order in Paint matters. Colours come from a Palette, while shapes and places are shared by
 * both times of day. What looks random comes from one generator with a fixed seed, so a palette
 * gives the same picture on each run.
 */
#include "content/screens/LoadingArt.h"

#include "content/modelling/ImagePainter.h"
#include "content/modelling/Noise.h"
#include "content/modelling/Outline.h"
#include "engine/math/Random.h"

#include <array>

namespace tolvane {
namespace {

// Pixels from the bottom left.
constexpr float Width = 1600.0f;
constexpr float Height = 900.0f;
// The water fills the 110 rows between DeckTop and Horizon; the bridge covers what is below.
constexpr float Horizon = 372.0f;
constexpr float DeckTop = 262.0f;

struct Palette {
    std::array<Color, 4> sky; // from the horizon up
    Vec2 sunCentre;
    float sunRadius;
    Color sun;
    Color cloud;
    Color city;
    Color deck;
    Color paint;
    // An average: Windows varies it from row to row between none and twice this share.
    float litWindows; // share
    int stars;
};

constexpr Palette Sunset = {
    .sky = {Color::Hex(0xFFC15E), Color::Hex(0xF2704F), Color::Hex(0x83407E), Color::Hex(0x1D2250)},
    .sunCentre = {1130.0f, 520.0f}, // right of the middle, which the loading screen keeps for its ad
    .sunRadius = 118.0f,
    .sun = Color::Hex(0xFFF0C0),
    .cloud = Color::Hex(0xFFB585),
    .city = Color::Hex(0x261A42),
    .deck = Color::Hex(0x1D1630),
    .paint = Color::Hex(0xE63A2C),
    .litWindows = 0.14f,
    .stars = 0,
};

constexpr Palette Night = {
    .sky = {Color::Hex(0xE8798A), Color::Hex(0x5B4397), Color::Hex(0x1D2A63), Color::Hex(0x080D26)},
    .sunCentre = {1290.0f, 688.0f},
    .sunRadius = 44.0f,
    .sun = Color::Hex(0xF1F2FF),
    .cloud = Color::Hex(0x9A7CC4),
    .city = Color::Hex(0x10132F),
    .deck = Color::Hex(0x11142A),
    .paint = Color::Hex(0xFBC30C),
    .litWindows = 0.34f,
    .stars = 170,
};

constexpr Color LampLight = Color::Hex(0xFFDFA0);
constexpr Color TailLight = Color::Hex(0xFF2E3C);
constexpr Color Ink = Color::Hex(0x07080F);

class Poster {
public:
    explicit Poster(const Palette& palette) : _palette(palette) {}

    // Meant to be called once for a Poster, since a second call would paint over the first picture
    // with the generator further on.
    Image Paint() {
        Sky();
        Clouds();
        Hills();
        // Farthest row first: the nearness grows while the greatest height shrinks, so that the
        // towers behind show above the roofs in front.
        Skyline(0.42f, 250.0f);
        Skyline(0.70f, 205.0f);
        Skyline(0.94f, 125.0f);
        // Reflects what has been painted so far, so it must follow the skylines and come before
        // the bridge, whose masts rise above the horizon and would be mirrored too.
        Water();
        Bridge();
        Car();
        return _image.ToImage();
    }

private:
    Color SkyAt(float y) const {
        // Spreads four colours over three bands. The exponent below 1 makes the lower bands
        // narrower: the first ends a quarter of the way up, the second at about 60 percent.
        // Halfway up, at y = 636, band is 1.72, which is 72 percent of the way from sky[1] to
        // sky[2].
        const float band = 3.0f * std::pow(math::InverseLerp(Horizon, Height, y), 0.8f);
        // At the very top band is 3; the cap at 2 keeps lower + 1 within the four colours and the
        // blend then ends on the last.
        const int lower = std::min(static_cast<int>(band), 2);
        return math::Lerp(_palette.sky[lower], _palette.sky[lower + 1], band - static_cast<float>(lower));
    }

    // A soft ellipse that fades with the square of the distance left to its rim: halfway out a
    // quarter of the alpha remains. The corners of the rectangle lie outside the ellipse and clamp
    // to nothing. Both radii must be above zero, as they are divided by.
    void Glow(Vec2 centre, Vec2 radii, Color color) {
        _image.Rectangle(centre - radii, centre + radii, Brush([=](Vec2 point) {
                             const float fade = math::Clamp01(1.0f - glm::length((point - centre) / radii));
                             return color.WithAlpha(color.a * fade * fade);
                         }));
    }

    void Sky() {
        for (int y = static_cast<int>(Horizon); y < _image.Height(); ++y) {
            const Color color = SkyAt(static_cast<float>(y));
            for (int x = 0; x < _image.Width(); ++x) {
                _image.SetPixel(x, y, color);
            }
        }
        for (int star = 0; star < _palette.stars; ++star) {
            // The braces fix the order of the two draws from left to right, which plain function
            // arguments would not. Each draw moves the generator on, so adding or removing one
            // changes everything random that is painted later, down to the skyline.
            const Vec2 at{_random.Range(0.0f, Width), _random.Range(560.0f, Height)};
            // Dims the stars towards the bright horizon: at y = 650 the factor is one half.
            const float brightness = _random.Range(0.2f, 0.9f) * math::InverseLerp(540.0f, 760.0f, at.y);
            _image.Circle(at, _random.Range(0.6f, 1.3f), Color::White.WithAlpha(brightness));
        }
        Glow(_palette.sunCentre, Vec2(3.6f * _palette.sunRadius), _palette.sun.WithAlpha(0.55f));
        _image.Circle(_palette.sunCentre, _palette.sunRadius, _palette.sun);
    }

    void Clouds() {
        for (int cloud = 0; cloud < 9; ++cloud) {
            const float height = 470.0f + 24.0f * static_cast<float>(cloud);
            // Clouds 0 to 4, up to a height of 566, may lie anywhere across; from cloud 5, at 590,
            // they start at x = 960.
            const Vec2 centre{_random.Range(height > 570.0f ? 960.0f : 0.0f, Width), height}; // clear of the title
            for (int streak = 0; streak < 3; ++streak) {
                const Vec2 offset{_random.Range(-120.0f, 120.0f), _random.Range(-12.0f, 12.0f)};
                Glow(centre + offset, {_random.Range(180.0f, 380.0f), _random.Range(8.0f, 16.0f)},
                     _palette.cloud.WithAlpha(0.6f));
            }
        }
    }

    void Hills() {
        // Ridge 0 is the far one, taller and paler, and is painted first. The number also shifts
        // the noise seed, so the two outlines differ.
        for (const std::uint32_t ridge : {0U, 1U}) {
            const Color color = math::Lerp(_palette.sky[1], _palette.city, ridge == 0 ? 0.22f : 0.45f);
            const Brush haze = Brush::Linear({0.0f, Horizon - 40.0f}, _palette.sky[0], {0.0f, Horizon + 70.0f}, color);
            for (int column = 0; column < _image.Width(); ++column) {
                const auto x = static_cast<float>(column);
                const float rise = (ridge == 0 ? 190.0f : 120.0f) * noise::Fractal({x / 330.0f, 0.5f}, 4, 7 + ridge);
                // With its edges in falling order the step is 1 up to x = 225 and reaches 0 at x =
                // 900, so the hills sink away before the tallest part of the city.
                const float top = Horizon + rise * math::SmoothStep(1.0f, 0.25f, x / 900.0f);
                _image.Rectangle({x, Horizon}, {x + 1.0f, top}, haze);
            }
        }
    }

    /// One row of buildings, tallest downtown; `nearness` lifts it out of the haze.
    void Skyline(float nearness, float tallest) {
        const Color color = math::Lerp(_palette.sky[1], _palette.city, nearness);
        // Blends the foot of the walls into the horizon's colour, more so for far rows: 23 percent
        // at a nearness of 0.42, 8 percent at 0.94.
        const Brush wall = Brush::Linear({0.0f, Horizon}, math::Lerp(color, _palette.sky[0], 0.3f * (1.2f - nearness)),
                                         {0.0f, Horizon + 110.0f}, color);
        // The step is at the end of the body. A building is at least 30 wide and overlaps the last
        // by 4 at most, so left always advances.
        for (float left = 430.0f; left < Width;) {
            const float width = std::round(_random.Range(30.0f, 64.0f));
            // A bell curve around x = 1160: full height there, about 37 percent at 390 pixels to
            // either side.
            const float downtown = std::exp(-math::Square((left - 1160.0f) / 390.0f));
            // Rounded, like the widths, so that walls end on whole pixels. At the peak, with a
            // tallest of 250 and a draw of 1, the roof is at 372 + 10 + 250 = 632.
            const float top = std::round(Horizon + 10.0f + tallest * downtown * _random.Range(0.4f, 1.1f));
            _image.Rectangle({left, Horizon}, {left + width, top}, wall);
            if (top > Horizon + 110.0f) {
                Crown({left + width / 2.0f, top}, width, color);
            }
            Windows({left, Horizon}, {left + width, top}, nearness);
            left += width + std::round(_random.Range(-4.0f, 16.0f));
        }
    }

    void Crown(Vec2 roof, float width, Color color) {
        const Vec2 corner{0.3f * width, _random.Range(6.0f, 18.0f)};
        // Starts one pixel below the roof so that no gap shows, and spans 60 percent of its width.
        _image.Rectangle({roof.x - corner.x, roof.y - 1.0f}, roof + corner, color);
        if (_random.Chance(0.45f)) {
            const Vec2 tip = roof + Vec2(0.0f, corner.y + _random.Range(18.0f, 40.0f));
            _image.Line(roof, tip, 2.0f, color);
            Glow(tip, Vec2(6.0f), TailLight);
        }
    }

    void Windows(Vec2 min, Vec2 max, float nearness) {
        // Cuts off fractions, so only whole windows fit: a wall of 40 by 100 gets 4 columns and 10
        // rows. A very low building gets no rows at all.
        const IVec2 count((max - min - Vec2(6.0f, 8.0f)) / Vec2(7.0f, 9.0f));
        for (int row = 0; row < count.y; ++row) {
            // One draw for each row, so that some floors are nearly dark and others bright. The
            // night's 0.34 gives shares from 0 to 0.68.
            const float share = _palette.litWindows * _random.Range(0.0f, 2.0f);
            for (int column = 0; column < count.x; ++column) {
                if (_random.Chance(share)) {
                    const Vec2 corner = min + Vec2(5 + 7 * column, 4 + 9 * row);
                    _image.Rectangle(corner, corner + Vec2(4.0f),
                                     LampLight.WithAlpha(nearness * _random.Range(0.35f, 0.95f)));
                }
            }
        }
    }

    /// Everything above the horizon once more, upside down, squeezed and rippled.
    void Water() {
        const int horizon = static_cast<int>(Horizon);
        for (int y = static_cast<int>(DeckTop); y < horizon; ++y) {
            const float depth = math::InverseLerp(Horizon, DeckTop, static_cast<float>(y));
            for (int x = 0; x < _image.Width(); ++x) {
                // Stretched far more across than down, which makes the ripples long and flat.
                // Taking off a half lets them push to both sides.
                const float ripple = noise::Smooth(Vec2(x, y) / Vec2(46.0f, 1.6f), 3) - 0.5f;
                const int column =
                    std::clamp(x + static_cast<int>(ripple * (10.0f + 50.0f * depth)), 0, _image.Width() - 1);
                // Two rows up for each row down, which squeezes the reflection: row 371 reads 374
                // and row 262 reads 592. It reads only above the horizon, never the water already
                // painted.
                const Color mirrored = _image.Pixel(column, horizon + 2 * (horizon - y));
                _image.SetPixel(x, y, math::Lerp(mirrored, _palette.city, 0.3f + 0.25f * depth + 0.2f * ripple));
            }
        }
    }

    void Bridge() {
        const Color steel = _palette.deck.Shaded(0.75f);
        _image.Rectangle({0.0f, 0.0f}, {Width, DeckTop},
                         Brush::Linear({0.0f, 40.0f}, Ink, {0.0f, DeckTop}, _palette.deck.Shaded(1.7f)));
        _image.Rectangle({0.0f, DeckTop - 4.0f}, {Width, DeckTop + 9.0f}, steel);
        _image.Line({0.0f, DeckTop + 42.0f}, {Width, DeckTop + 42.0f}, 5.0f, steel);
        _image.Line({0.0f, DeckTop + 25.0f}, {Width, DeckTop + 25.0f}, 2.0f, steel);
        for (int post = 0; post < 25; ++post) {
            const float x = 24.0f + 66.0f * static_cast<float>(post);
            _image.Line({x, DeckTop}, {x, DeckTop + 42.0f}, 4.0f, steel);
        }
        for (int dash = 0; dash < 6; ++dash) {
            // The first dash begins at -60, outside the picture, so the lane seems to run on past
            // its left border.
            const float x = 300.0f * static_cast<float>(dash) - 60.0f;
            _image.Line({x, 236.0f}, {x + 150.0f, 236.0f}, 2.5f, LampLight.WithAlpha(0.22f));
        }
        for (const float x : {236.0f, 1476.0f}) {
            const std::array<Vec2, 4> mast = {{{x, DeckTop}, {x, 500.0f}, {x + 10.0f, 520.0f}, {x + 52.0f, 526.0f}}};
            _image.Polyline(mast, 5.0f, steel);
            Glow({x + 44.0f, 519.0f}, Vec2(60.0f), LampLight.WithAlpha(0.6f));
            _image.Line({x + 34.0f, 519.0f}, {x + 54.0f, 522.0f}, 4.0f, LampLight);
            // The pool of light on the road, below the lamp head.
            Glow({x + 44.0f, 232.0f}, {240.0f, 28.0f}, LampLight.WithAlpha(0.25f));
        }
    }

    // The car is drawn in metres from the ground under its tail, facing right. It stands low and in the middle, under
    // the frame that the loading screen keeps free for its ad: even on the widest screens, which crop the poster's top
    // and bottom, its roof stays below that frame and its wheels above the loading bar.

    static constexpr float Scale = 112.0f; // pixels a metre

    // Turns metres on the car into pixels: the nose at {4.53, 0.40} lands at about {1052, 215}.
    // Lengths need only the factor Scale, without the offset.
    static Vec2 OnCar(Vec2 metres) { return Vec2(545.0f, 170.0f) + Scale * metres; }

    static std::vector<Vec2> CarOutline(std::initializer_list<Vec2> corners, float rounding) {
        std::vector<Vec2> points;
        std::ranges::transform(corners, std::back_inserter(points), OnCar);
        return outline::Rounded(points, rounding * Scale, 4);
    }

    static Brush Upwards(float low, Color lowColor, float high, Color highColor) {
        return Brush::Linear(OnCar({0.0f, low}), lowColor, OnCar({0.0f, high}), highColor);
    }

    void Car() {
        // Two dark glows, a wide one and a tighter one, make the shadow on the ground, so they
        // come before the car itself.
        Glow(OnCar({2.25f, 0.0f}), {3.4f * Scale, 30.0f}, Ink);
        Glow(OnCar({2.25f, 0.02f}), {3.0f * Scale, 16.0f}, Ink);
        LightTrails();
        Body();
        Cabin();
        Trim();
        Wheel(0.92f);
        Wheel(3.55f);
    }

    void LightTrails() {
        const Vec2 tail = OnCar({0.06f, 0.75f});
        const Vec2 tailEnd = tail - Vec2(560.0f, 0.0f);
        // The softness stays set on the painter for later calls. A blurred wide streak goes first,
        // then a sharper core on top.
        _image.SetSoftness(26.0f).Line(
            tailEnd, tail, 16.0f, Brush::Linear(tailEnd, TailLight.WithAlpha(0.0f), tail, TailLight.WithAlpha(0.6f)));
        _image.SetSoftness(2.0f).Line(tailEnd, tail, 4.0f,
                                      Brush::Linear(tailEnd, TailLight.WithAlpha(0.0f), tail, TailLight));

        const Vec2 lamp = OnCar({4.36f, 0.58f});
        const std::array<Vec2, 3> beam = {lamp, lamp + Vec2(460.0f, -84.0f), lamp + Vec2(460.0f, 22.0f)};
        _image.SetSoftness(16.0f).Polygon(beam, Brush::Linear(lamp, LampLight.WithAlpha(0.75f),
                                                              lamp + Vec2(440.0f, 0.0f), LampLight.WithAlpha(0.0f)));
        // Back to the normal softness, or the body and all that follows would come out blurred.
        _image.SetSoftness(1.0f);
        Glow(OnCar({6.2f, 0.05f}), {280.0f, 26.0f}, LampLight.WithAlpha(0.4f));
    }

    void Body() {
        const Color paint = _palette.paint;
        const Color rimLight = math::Lerp(paint, _palette.sun, 0.6f);
        const Brush flank([=](Vec2 point) {
            // The inverse of OnCar, so that the shading can be written in the same metres as the
            // outline.
            const Vec2 metres = (point - OnCar({})) / Scale;
            // The crease between the lit top and the dark flank, falling towards the nose: 0.77 at
            // the tail, 0.63 at x = 4. At x = 2 it is at 0.70, so a point at a height of 1.0 is 73
            // percent on the way to the rim light.
            const float shoulder = 0.77f - 0.035f * metres.x;
            if (metres.y > shoulder) {
                return math::Lerp(paint, rimLight, 0.25f + 1.6f * (metres.y - shoulder));
            }
            return paint.Shaded(math::Lerp(0.3f, 0.95f, math::InverseLerp(0.12f, shoulder, metres.y)));
        });
        _image.Polygon(CarOutline({{0.10f, 0.25f},
                                   {0.00f, 0.50f},
                                   {0.05f, 0.62f},
                                   {0.02f, 0.90f},
                                   {0.60f, 0.93f},
                                   {1.55f, 1.20f},
                                   {2.45f, 1.22f},
                                   {3.15f, 0.87f},
                                   {3.85f, 0.80f},
                                   {4.46f, 0.58f},
                                   {4.53f, 0.40f},
                                   {4.47f, 0.15f},
                                   {1.00f, 0.14f}},
                                  0.42f),
                       flank);
    }

    void Cabin() {
        _image.Polygon(
            CarOutline({{1.02f, 0.93f}, {1.62f, 1.13f}, {2.40f, 1.15f}, {3.02f, 0.84f}, {1.60f, 0.85f}}, 0.3f),
            Upwards(0.85f, Ink, 1.3f, _palette.sky[2]));
        _image.Line(OnCar({1.74f, 0.86f}), OnCar({1.68f, 1.11f}), 6.0f, Ink);
        _image.Polygon(CarOutline({{2.15f, 0.86f}, {2.33f, 1.12f}, {2.44f, 1.10f}, {2.30f, 0.86f}}, 0.02f),
                       Color::White.WithAlpha(0.1f));
        _image.Polygon(CarOutline({{2.66f, 0.84f}, {2.64f, 0.94f}, {2.80f, 0.93f}, {2.86f, 0.84f}}, 0.05f),
                       _palette.paint.Shaded(0.8f));
    }

    void Trim() {
        const Color seam = Ink.WithAlpha(0.45f);
        const std::array door = {OnCar({1.70f, 0.84f}), OnCar({1.68f, 0.52f}), OnCar({1.86f, 0.25f}),
                                 OnCar({2.96f, 0.25f}), OnCar({3.02f, 0.55f}), OnCar({2.99f, 0.82f})};
        _image.Polyline(door, 1.5f, seam);
        _image.Line(OnCar({1.84f, 0.74f}), OnCar({2.02f, 0.735f}), 3.5f, seam);
        _image.Polygon(CarOutline({{1.40f, 0.36f}, {1.44f, 0.66f}, {1.60f, 0.62f}, {1.58f, 0.46f}}, 0.04f), Ink);
        _image.Line(OnCar({1.3f, 0.16f}), OnCar({4.52f, 0.16f}), 7.0f, Ink);
        _image.Polygon(CarOutline({{0.06f, 0.36f}, {0.55f, 0.32f}, {0.55f, 0.16f}, {0.14f, 0.22f}}, 0.03f), Ink);
        _image.Polygon(CarOutline({{4.14f, 0.24f}, {4.22f, 0.40f}, {4.49f, 0.39f}, {4.47f, 0.24f}}, 0.04f), Ink);

        // Painted after the body, as the wing and its strut stand above the tail.
        _image.Line(OnCar({0.36f, 0.92f}), OnCar({0.25f, 1.06f}), 6.0f, Ink);
        _image.Polygon(CarOutline({{-0.02f, 1.13f}, {0.46f, 1.07f}, {0.40f, 1.03f}, {0.02f, 1.05f}}, 0.03f), Ink);

        // The glow goes under the lamp, so that the lamp itself keeps a crisp shape; the front
        // light below does the same.
        Glow(OnCar({0.1f, 0.75f}), Vec2(44.0f), TailLight);
        _image.Line(OnCar({0.06f, 0.75f}), OnCar({0.34f, 0.77f}), 7.0f, math::Lerp(TailLight, Color::White, 0.3f));
        Glow(OnCar({4.32f, 0.58f}), Vec2(50.0f), LampLight);
        _image.Polygon(CarOutline({{4.02f, 0.68f}, {4.38f, 0.59f}, {4.42f, 0.53f}, {4.14f, 0.59f}}, 0.03f),
                       Color::White);
    }

    void Wheel(float axle) {
        // The hub is as high as the wheel's radius, so the tyre just touches the ground.
        const Vec2 hub = OnCar({axle, 0.345f});
        const float radius = 0.345f * Scale;
        const Brush alloy = Upwards(0.05f, Color::Hex(0x565B6E), 0.6f, Color::Hex(0xE4E6F0));
        // The dark wheel arch, a circle 5 pixels wider than the tyre. The box leaves 2 more for
        // the soft edge, but ends 0.2 metres below the hub, so the arch is cut off near the car's
        // underside and does not circle the whole wheel.
        _image.Shape(
            hub - Vec2(radius + 7.0f, 0.2f * Scale), hub + Vec2(radius + 7.0f),
            [=](Vec2 point) { return glm::distance(point, hub) - radius - 5.0f; }, Ink);
        _image.Circle(hub, radius, Color::Hex(0x171822));
        _image.Circle(hub, 0.74f * radius, Ink);
        _image.Circle(hub, 0.54f * radius, Color::Hex(0x2E303C));
        for (int spoke = 0; spoke < 10; ++spoke) {
            // Ten spokes in five pairs: the integer division gives both of a pair the same fifth
            // of the turn. The first pair is at about 7 and 26 degrees, the next 72 degrees on.
            const float angle = math::TwoPi * (static_cast<float>(spoke / 2) + (spoke % 2 == 0 ? 0.1f : 0.36f)) / 5.0f;
            _image.Line(hub, hub + 0.72f * radius * Vec2(std::cos(angle), std::sin(angle)), 3.0f, alloy);
        }
        _image.Ring(hub, 0.75f * radius, 3.0f, alloy);
        _image.Circle(hub, 5.0f, Ink);
    }

    // Only a reference, so the palette must outlive the poster; both palettes here are constants
    // that last as long as the program.
    const Palette& _palette;
    ImagePainter _image{static_cast<int>(Width), static_cast<int>(Height), Ink};
    Random _random{11};
};

} // namespace

Image PaintLoadingPoster(TimeOfDay time) {
    // Any time other than Sunset gets the night palette.
    return Poster(time == TimeOfDay::Sunset ? Sunset : Night).Paint();
}

} // namespace tolvane
