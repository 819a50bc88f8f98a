/*
 * Paints one texture image with facades, shop fronts, roofs and signs, and answers which part of
 * it a given tile occupies. Paint creates the image and passes it first to PaintBuildings and then
 * to PaintSigns, which walk the strips through EachTile and hand the painters a view of one tile
 * with its own origin. Heights count upward from the bottom of a tile. One seeded Random runs
 * through the building painters in call order, so an added, removed or reordered draw changes what
 * is painted after it. The lookup functions at the end repeat the row and tile arithmetic of the
 * painting loops, and the two must stay in step.
 */
#include "content/city/art/CityAtlas.h"

#include "content/city/art/AtlasPainter.h"
#include "engine/math/Random.h"

#include <array>

namespace tolvane::atlas {
namespace {

// A light neutral grey, since the vertex colour tints whatever is not marked as glass.
constexpr Color Wall = Color::Hex(0xE8E8E8);
constexpr Color Trim = Color::White;
constexpr Color Ink = Color::Hex(0x2A2D33);
constexpr Color Cream = Color::Hex(0xFBF1DA);
constexpr Color Gold = Color::Hex(0xFBC30C);

// The zero passed to Hex is what marks a colour as glass, so the vertex colour stays off it.
// Lamps, blinds, curtains and shop goods use it too, to keep their own colours behind a tinted
// wall.
constexpr Color Glass(std::uint32_t rgb) {
    return Color::Hex(rgb, 0.0f);
}

struct ShopFront {
    const char* name;
    std::uint32_t color;
};

// The position in this table is row * Shop.tiles + tile, shared by PaintBuildings and ShopColor,
// so reordering entries moves signs and colours together. PaintBlade borrows colours from it as
// well. ShopRows * Shop.tiles must not exceed the 16 entries.
constexpr std::array<ShopFront, 16> Shops{{
    {"BAKERY", 0xB5532F},
    {"BOOKS", 0x24584B},
    {"CAFE LUME", 0x2B4A73},
    {"FLOWERS", 0xC2637C},
    {"NOODLES", 0xB92F2F},
    {"RECORDS", 0x33303F},
    {"GROCER", 0x4C8A3F},
    {"BARBER", 0x2F6F9E},
    {"PIZZA", 0x2F7A4D},
    {"GELATO", 0x3FA3A6},
    {"TAILOR", 0x5B3A5E},
    {"DINER", 0xD2512E},
    {"CYCLES", 0xD1932A},
    {"CINEMA", 0x7C2237},
    {"FISH BAR", 0x22708C},
    {"TOYS", 0xDB7A2B},
}};

// Calls paint with a view of the tile and its index, from left to right. The width is an integer
// division, so a tile count that does not divide Size.x leaves a few columns at the right edge
// unpainted.
template <class Paint>
void EachTile(Image& image, const Strip& strip, Paint paint) {
    const int width = Size.x / strip.tiles;
    for (int tile = 0; tile < strip.tiles; ++tile) {
        paint(AtlasPainter(image, {tile * width, strip.y}, {width, strip.height}), tile);
    }
}

// Windows

/// Glass with some life behind it: a lamp, a blind or curtains.
void PaintPane(const AtlasPainter& pane, Random& random) {
    const int width = pane.Width();
    const int height = pane.Height();
    // About one pane in seven is lit from inside; the rest get a dark blue gradient whose
    // brightness varies a little from pane to pane.
    if (random.Chance(0.14f)) {
        pane.Fade(0, 0, width, height, Glass(0xC08A48), Glass(0xF2CE8A));
    } else {
        const float light = random.Range(0.8f, 1.15f);
        pane.Fade(0, 0, width, height, Glass(0x2C3A4A).Shaded(light), Glass(0x4F6B86).Shaded(light));
    }
    // A blind gets the first chance and curtains the second, so about 30% of panes have a blind,
    // 21% (0.7 * 0.3) have curtains and 49% have neither.
    if (random.Chance(0.3f)) {
        const int drop = random.Range(height / 5, height * 3 / 5);
        pane.Fill(0, height - drop, width, drop, Glass(0xB9B2A2));
    } else if (random.Chance(0.3f)) {
        pane.Fill(0, 0, width / 5, height, Glass(0xBFB4A6));
        pane.Fill(width - width / 5, 0, width / 5, height, Glass(0xBFB4A6));
    }
    // Comes last so that the shadow under the window head also falls on a blind or curtains.
    pane.Shade(0, height - height / 7, width, height / 7, 0.9f, 0.45f);
}

// Measurements are in pixels of the bay, and sill is the height of the bottom edge of the glass.
// Leaving out lights gives zero, which suits PaintShutters because it reads only width, height and
// sill.
struct Window {
    int width;
    int height;
    int sill;
    int lights; // panes side by side
    Color frame = Trim;
};

/// Centred in its bay, with a sill that casts a shadow.
void PaintWindow(const AtlasPainter& bay, const Window& window, Random& random) {
    const int x = (bay.Width() - window.width) / 2;
    // The shadow is darkest at its top, right under the sill. It reaches 14 pixels below the
    // glass, so a sill lower than 14 would push it out of the bay.
    bay.Shade(x - 5, window.sill - 14, window.width + 10, 8, 1.0f, 0.68f);
    bay.Fill(x - 6, window.sill - 7, window.width + 12, 5, Trim);
    // The frame is a solid block 3 pixels larger than the glass on each side; the pane then covers
    // its middle, so this must come before PaintPane.
    bay.Fill(x - 3, window.sill - 3, window.width + 6, window.height + 6, window.frame);
    PaintPane(bay.Part(x, window.sill, window.width, window.height), random);
    for (int light = 1; light < window.lights; ++light) {
        // Centres a 3 pixel bar on each division. A window 92 wide with 4 lights gets bars around
        // 23, 46 and 69 from its left edge; with one light the loop draws nothing.
        bay.Fill(x + window.width * light / window.lights - 1, window.sill, 3, window.height, window.frame);
    }
    bay.Fill(x, window.sill + window.height * 7 / 10, window.width, 2, window.frame);
}

// Bricks of 15 by 7 sit in cells of 16 by 8, and the uncovered pixel shows the paler background as
// mortar.
void PaintBricks(const AtlasPainter& bay, Random& random) {
    bay.Fill(Wall.Shaded(0.99f));
    for (int y = 0; y < bay.Height(); y += 8) {
        // Every other course starts half a brick to the left, at -8, which gives the staggered
        // bond and half bricks at both edges of a 128 pixel bay.
        for (int x = y % 16 == 0 ? 0 : -8; x < bay.Width(); x += 16) {
            bay.Fill(x, y, 15, 7, Wall.Shaded(random.Range(0.82f, 0.94f)));
        }
    }
}

// Takes the same window measurements as PaintWindow and centres them the same way. The frame
// reaches 3 pixels past the glass and the shutters start 4 past it, leaving a 1 pixel gap on
// either side.
void PaintShutters(const AtlasPainter& bay, const Window& window, Color color) {
    const int x = (bay.Width() - window.width) / 2;
    for (const int left : {x - 24, x + window.width + 4}) {
        bay.Fill(left, window.sill - 2, 20, window.height + 4, color);
        for (int y = 2; y < window.height - 2; y += 6) {
            bay.Shade(left + 3, window.sill + y, 14, 2, 0.7f, 0.7f);
        }
    }
}

// The literal coordinates assume a bay of 128 by 128 pixels.
void PaintStorey(const AtlasPainter& bay, int style, Random& random) {
    bay.Fill(Wall);
    switch (style) {
    case 0: // brick with stone lintels
        PaintBricks(bay, random);
        PaintWindow(bay, {52, 68, 30, 2}, random);
        // The glass ends at 30 + 68 = 98 and the frame at 101, so the lintel rests directly on the
        // frame. Changing the window means moving this too.
        bay.Fill(32, 101, 64, 9, Trim);
        break;
    case 1: // plaster with shutters
        PaintShutters(bay, {44, 72, 28}, Color::Hex(0x5E8F8A));
        PaintWindow(bay, {44, 72, 28, 2}, random);
        break;
    case 2: // tall windows behind railings
        bay.Fill(0, 0, 128, 6, Trim);
        // Darkens the top edge of the bay, where the ledge of a storey stacked above would throw
        // its shadow.
        bay.Shade(0, 122, 128, 6, 1.0f, 0.75f);
        PaintWindow(bay, {50, 86, 16, 2}, random);
        bay.Shade(34, 104, 60, 4, 0.7f, 0.7f);
        bay.Fill(31, 108, 66, 6, Trim);
        // The railing is painted after the window because it stands in front of it: the glass
        // starts at 16 and the bars run from 13 to 43.
        bay.Fill(32, 42, 64, 3, Ink);
        for (int x = 32; x < 96; x += 7) {
            bay.Fill(x, 13, 2, 30, Ink);
        }
        break;
    case 3: // a converted works
        PaintBricks(bay, random);
        PaintWindow(bay, {92, 72, 30, 4, Color::Hex(0x41464D)}, random);
        bay.Fill(0, 0, 128, 7, Trim);
        break;
    default: // between pilasters
        bay.Fill(0, 0, 9, 128, Trim);
        bay.Fill(119, 0, 9, 128, Trim);
        bay.Shade(9, 0, 3, 128, 0.8f, 0.8f);
        bay.Shade(28, 4, 72, 16, 0.86f, 0.86f);
        PaintWindow(bay, {72, 66, 38, 3}, random);
        break;
    }
}

// Paints one floor of 64 by 64 pixels, which PaintBuildings repeats up the height of the strip.
void PaintTowerBay(const AtlasPainter& bay, int style, Random& random) {
    // Drawn before the switch, so the styles that ignore it still use up one random number. Moving
    // it into the cases would change the panes painted afterwards.
    const float light = random.Range(0.86f, 1.1f);
    bay.Fill(Wall);
    switch (style) {
    case 0: // a blue curtain wall
        bay.Fill(0, 0, 64, 16, Glass(0x2F5378));
        bay.Fade(0, 16, 64, 48, Glass(0x4A7BA6).Shaded(light), Glass(0x5E90BA).Shaded(light));
        bay.Fill(0, 0, 3, 64, Wall);
        bay.Fill(32, 16, 1, 48, Wall.Shaded(0.5f));
        bay.Fill(0, 15, 64, 2, Wall.Shaded(0.7f));
        break;
    case 1: // green ribbons
        bay.Fade(0, 18, 64, 40, Glass(0x2E6470).Shaded(light), Glass(0x4C8F98).Shaded(light));
        bay.Shade(0, 52, 64, 6, 0.9f, 0.5f);
        bay.Fill(0, 18, 2, 40, Wall.Shaded(0.6f));
        bay.Fill(32, 18, 2, 40, Wall.Shaded(0.6f));
        break;
    case 2: // punched stone
        bay.Fill(0, 0, 64, 2, Wall.Shaded(0.88f));
        // Two openings 19 wide at 10 and 35 leave a 10 pixel margin at both sides of the bay and 6
        // pixels of stone between them.
        for (const int x : {10, 35}) {
            bay.Fill(x - 1, 13, 21, 3, Trim);
            PaintPane(bay.Part(x, 16, 19, 37), random);
        }
        break;
    default: // piers with bronze panels
        bay.Fill(12, 0, 40, 64, Color::Hex(0x6B6258));
        PaintPane(bay.Part(13, 17, 38, 42), random);
        bay.Fill(31, 0, 2, 64, Wall.Shaded(0.8f));
        bay.Fill(0, 0, 5, 64, Trim);
        bay.Fill(59, 0, 5, 64, Trim);
        break;
    }
}

void PaintHouseBay(const AtlasPainter& bay, int style, int tile, Random& random) {
    bay.Fill(Wall);
    // The style test sits in the loop condition, so the horizontal board lines appear for style 0
    // and the loop ends at once for the others.
    for (int y = 0; style == 0 && y < 128; y += 8) {
        bay.Shade(0, y + 6, 128, 2, 0.92f, 0.8f);
    }
    // Tiles 1, 5, 9 and so on are doors, the first in red and later ones in blue. They return
    // before PaintWindow and so draw no random numbers.
    if (tile % 4 == 1) {
        const Color door = tile == 1 ? Color::Hex(0x9C3A2E) : Color::Hex(0x2F5570);
        bay.Fill(38, 0, 52, 104, Trim);
        bay.Fill(43, 0, 42, 99, door);
        bay.Fill(50, 60, 28, 30, Glass(0x4F6B86));
        bay.Shade(50, 12, 28, 38, 0.8f, 0.8f);
        bay.Disc({81, 50}, 2.0f, Gold);
        return;
    }
    const Window window{style == 0 ? 58 : 46, 56, 42, 2};
    if (style == 1) {
        PaintShutters(bay, window, Color::Hex(0x62788C));
    }
    PaintWindow(bay, window, random);
}

// Street level

void PaintDisplay(const AtlasPainter& window, Random& random) {
    constexpr std::array Goods{0xE8C15Au, 0xD9694Cu, 0x7FB38Au, 0xF1E6D0u, 0x6E9CC9u, 0xC98AA6u};
    window.Fade(0, 0, window.Width(), window.Height(), Glass(0x3A3632), Glass(0x8F7650));
    // Gives two shelves, at 4 and 26. Goods are at most about 16 tall, so those on the lower shelf
    // end near 20, below the upper board at 24.
    for (int shelf = 4; shelf < 40; shelf += 22) {
        window.Fill(0, shelf - 2, window.Width(), 2, Glass(0xA89478));
        // The limit leaves room for the widest item before the right edge, and a step of at least
        // 10 keeps neighbours from overlapping.
        for (int x = 4; x < window.Width() - 10; x += random.Range(10, 17)) {
            const int width = random.Range(5, 10);
            const int height = random.Range(7, 16);
            window.Fill(x, shelf, width, height, Glass(random.Pick(Goods)));
        }
    }
    for (int x = 18; x < window.Width(); x += 40) {
        window.Fill(x, window.Height() - 10, 1, 10, Glass(0x222222));
        window.Disc(Vec2(x + 0.5f, window.Height() - 12), 3.5f, Glass(0xFFF0C8));
    }
}

// Works on a front of 256 by 128 pixels, building up from the back: surround, sign board, display,
// posts, door and finally shadows.
void PaintShop(const AtlasPainter& front, const ShopFront& shop, Random& random) {
    const Color color = Color::Hex(shop.color);
    // About a third of the shops swap the scheme, with coloured letters on a cream board instead
    // of cream on colour.
    const bool isPale = random.Chance(0.35f);
    front.Fill(Color::Hex(0xDDD3C2));
    front.Fill(9, 0, 238, 122, color.Shaded(0.8f));
    front.Fill(12, 95, 232, 25, isPale ? Cream : color);
    front.Text(shop.name, {30, 101, 196, 13}, isPale ? color.Shaded(0.8f) : Cream);
    const int door = random.Pick(std::array{15, 110, 205});
    PaintDisplay(front.Part(15, 17, 226, 71), random);
    for (const int post : {75, 128, 181}) {
        front.Fill(post - 1, 17, 3, 71, color.Shaded(0.8f));
    }
    // The door covers the display and posts already painted. With door at 110 it spans 106 to 150
    // and hides the middle post at 128; at 15 or 205 it clears all three posts.
    front.Fill(door - 4, 0, 44, 90, color.Shaded(0.8f));
    front.Fade(door + 2, 12, 32, 58, Glass(0x2C3038), Glass(0x6A6458));
    front.Fill(door + 2, 74, 32, 14, Glass(0x6A6458));
    front.Fill(door + 28, 30, 2, 14, Cream);
    // Ends at 95, exactly where the sign board begins, so the board seems to overhang the window.
    front.Shade(9, 84, 238, 11, 1.0f, 0.6f);
    front.Shade(0, 0, 256, 8, 0.65f, 1.0f);
}

void PaintLobby(const AtlasPainter& bay, int tile) {
    bay.Fill(Wall);
    bay.Fade(12, 6, 104, 100, Glass(0x2A333D), Glass(0x7D7460));
    bay.Fill(12, 78, 104, 3, Ink);
    bay.Fill(63, 6, 3, 100, Ink);
    // The same tiles that hold doors in PaintHouseBay get door uprights here; the others get a
    // round green plant, left of centre on even tiles and right of it on odd ones.
    if (tile % 4 == 1) {
        bay.Fill(36, 0, 3, 78, Ink);
        bay.Fill(90, 0, 3, 78, Ink);
    } else {
        bay.Disc({tile % 2 == 0 ? 36 : 92, 28}, 12.0f, Glass(0x4E7A48));
    }
    bay.Shade(12, 94, 104, 12, 1.0f, 0.5f);
    bay.Shade(0, 0, 128, 8, 0.65f, 1.0f);
}

// Each pitch holds a dark stripe, wall, a light stripe and wall again, a quarter each. Pitch must
// be positive or the loop never advances, and a multiple of 4 keeps the quarters equal.
void PaintRibs(const AtlasPainter& sheet, int pitch) {
    sheet.Fill(Wall);
    for (int x = 0; x < sheet.Width(); x += pitch) {
        sheet.Fill(x, 0, pitch / 4, sheet.Height(), Wall.Shaded(0.76f));
        sheet.Fill(x + pitch / 2, 0, pitch / 4, sheet.Height(), Trim);
    }
}

void PaintShed(const AtlasPainter& bay, int tile) {
    PaintRibs(bay, 8);
    bay.Fill(0, 0, 128, 16, Color::Hex(0x9A9A9A));
    bay.Fill(14, 94, 100, 18, Glass(0x4F6B86));
    for (int x = 14; x <= 114; x += 20) {
        bay.Fill(x - 1, 94, 2, 18, Trim);
    }
    // Odd tiles get a roller door. Twelve slats of 6 pixels fill it up to 72, and the dark block
    // behind shows 4 pixels at the sides and top as its frame.
    if (tile % 2 == 1) {
        bay.Fill(20, 0, 88, 76, Ink);
        for (int y = 0; y < 72; y += 6) {
            bay.Fade(24, y, 80, 6, Color::Hex(0xB8B8B8), Trim);
        }
    }
}

// Uses the same half-step stagger as PaintBricks. Tiles darken towards their upper edge, as if
// tucked under the course above.
void PaintRoofTiles(const AtlasPainter& roof, Random& random) {
    roof.Fill(Wall.Shaded(0.7f));
    for (int y = 0; y < roof.Height(); y += 16) {
        for (int x = y % 32 == 0 ? 0 : -8; x < roof.Width(); x += 16) {
            const Color tile = Wall.Shaded(random.Range(0.9f, 1.08f));
            roof.Fade(x, y, 15, 15, tile, tile.Shaded(0.85f));
        }
    }
}

void PaintContainer(const AtlasPainter& sheet, int tile) {
    PaintRibs(sheet, 16);
    if (tile == 0) {
        sheet.Fill(150, 40, 212, 52, Wall.Shaded(0.5f));
        sheet.Text("ORVANA", {170, 52, 172, 28}, Trim);
    } else {
        // Other tiles show the container doors, which cover just the left 128 pixels of the ribbed
        // sheet; the rest keeps its ribs.
        sheet.Fill(0, 0, 128, 128, Wall.Shaded(0.92f));
        for (const int x : {24, 46, 63, 80, 102}) {
            sheet.Fill(x, 0, 3, 128, x == 63 ? Ink : Wall.Shaded(0.6f));
        }
    }
    // The bottom and top rails come last so that they run unbroken over ribs and doors.
    sheet.Fill(0, 0, 512, 7, Wall.Shaded(0.6f));
    sheet.Fill(0, 121, 512, 7, Wall.Shaded(0.8f));
}

// Signs

void PaintPoster(const AtlasPainter& poster, int index) {
    struct Advert {
        const char* title;
        const char* slogan;
        std::uint32_t bottom, top, sun;
    };
    constexpr std::array<Advert, 4> Adverts{{
        {"SOLVIA", "TASTE THE SUN", 0xE2482D, 0xF7A531, 0xFFE9A8},
        {"TOLVANE BAY", "STAY A WHILE", 0x136C8C, 0x6FD0D4, 0xFFF3C4},
        {"GRIPLINE", "TYRES THAT HOLD", 0x1D2029, 0x454C63, 0xFBC30C},
        {"RADIO VELA", "MUSIC TO DRIVE BY", 0x43256E, 0xE0568B, 0xFFC98A},
    }};
    const Advert& advert = Adverts[index];
    poster.Fade(0, 0, 512, 256, Color::Hex(advert.bottom), Color::Hex(advert.top));
    poster.Disc({412, 128}, 76.0f, Color::Hex(advert.sun));
    // Cuts four stripes through the lower half of the sun, thinning from 9 to 3 pixels as they
    // rise. Each takes the background colour at its own height, for example 54 / 256 or about 0.21
    // of the way up for the first, so it looks like a gap.
    for (int band = 0; band < 4; ++band) {
        const int y = 54 + 18 * band;
        poster.Fill(330, y, 164, 9 - 2 * band,
                    math::Lerp(Color::Hex(advert.bottom), Color::Hex(advert.top), static_cast<float>(y) / 256.0f));
    }
    poster.Text(advert.title, {30, 130, 280, 58}, Trim);
    poster.Text(advert.slogan, {30, 72, 280, 21}, Color::Hex(advert.sun));
}

// The index is row * 2 + tile, and CaptionUv splits a Captions value the same way, so the order of
// Boards must follow that enum.
void PaintCaption(const AtlasPainter& board, int index) {
    struct Board {
        const char* text;
        Color paper, ink;
    };
    constexpr Color Green = Color::Hex(0x1B6B4F);
    constexpr std::array<Board, 8> Boards{{
        {"DRIFT YARD", Ink, Gold},
        {"STUNT PARK", Color::Hex(0xD2452B), Cream},
        {"RIDGE ROAD", Green, Trim},
        {"AIRFIELD", Green, Trim},
        {"HARBOUR", Green, Trim},
        {"DRIFT AND STUNTS", Green, Trim},
        {"BRIO FUEL", Color::Hex(0xD2452B), Trim},
        {"TOLVANE", Color::Hex(0x22364F), Gold},
    }};
    board.Fill(Boards[index].paper);
    // An ink block with a slightly smaller paper block on top leaves a 2 pixel border line.
    board.Fill(4, 4, 504, 56, Boards[index].ink);
    board.Fill(6, 6, 500, 52, Boards[index].paper);
    board.Text(Boards[index].text, {30, 17, 452, 30}, Boards[index].ink);
}

void PaintEmblem(const AtlasPainter& tile, Emblems emblem) {
    const Vec2 center{64.0f, 64.0f};
    // Also the final look of a tile whose index matches none of the cases.
    tile.Fill(Trim);
    switch (emblem) {
    case Emblems::Stop:
        tile.Disc(center, 54.0f, Color::Hex(0xC8281E));
        tile.Text("STOP", {24, 50, 80, 28}, Trim);
        break;
    case Emblems::Clock:
        tile.Fill(Ink);
        tile.Disc(center, 55.0f, Cream);
        for (int hour = 0; hour < 12; ++hour) {
            const float angle = math::TwoPi * static_cast<float>(hour) / 12.0f;
            // Sine for x and cosine for y start at the top and run clockwise: hour 0 points up and
            // hour 3 points right.
            const Vec2 out{std::sin(angle), std::cos(angle)};
            tile.Line(center + out * 42.0f, center + out * 50.0f, 4.0f, Ink);
        }
        // The short thick hand points just past five and the long thin one at two, so the clock
        // reads about ten past five.
        tile.Line(center, center + Vec2(13.0f, -26.0f), 7.0f, Ink);
        tile.Line(center, center + Vec2(36.0f, 21.0f), 5.0f, Ink);
        break;
    case Emblems::Bus:
        tile.Disc(center, 54.0f, Color::Hex(0x2460A8));
        tile.Text("BUS", {28, 48, 72, 32}, Trim);
        break;
    case Emblems::Helipad:
        tile.Fill(Color::Hex(0x4A5058));
        tile.Disc(center, 54.0f, Gold);
        tile.Disc(center, 48.0f, Color::Hex(0x4A5058));
        tile.Text("H", {40, 40, 48, 48}, Trim);
        break;
    }
}

void PaintBlade(const AtlasPainter& blade, int index) {
    constexpr std::array<std::string_view, 8> Words{"HOTEL", "BAR", "CAFE", "OPEN", "JAZZ", "SALE", "DELI", "CLUB"};
    const std::string_view word = Words[index % Words.size()];
    // Stepping by 3 through 16 colours visits every one before repeating, so neighbouring blades
    // differ.
    const Color color = Color::Hex(Shops[index * 3 % Shops.size()].color).Shaded(1.15f);
    blade.Fill(Cream);
    blade.Fill(2, 2, 28, 124, color);
    // Spreads the letters evenly over 116 pixels from the top down. HOTEL gets a pitch of 23.2,
    // with its first letter centred at 110.4 and its last at 17.6.
    const float pitch = 116.0f / static_cast<float>(word.size());
    for (std::size_t i = 0; i < word.size(); ++i) {
        blade.Text(word.substr(i, 1),
                   Rect::FromCenter({16.0f, 122.0f - pitch * (static_cast<float>(i) + 0.5f)}, {14.0f, 16.0f}), Cream);
    }
}

void PaintBuildings(Image& image, Random& random) {
    for (int style = 0; style < TowerStyles; ++style) {
        EachTile(image, Tower[style], [&](const AtlasPainter& bays, int) {
            for (int floor = 0; floor < TowerFloors; ++floor) {
                // Floors are stacked in one tile, each with its own random draws, so the strip
                // must be at least 64 * TowerFloors high.
                PaintTowerBay(bays.Part(0, 64 * floor, 64, 64), style, random);
            }
        });
    }
    for (int style = 0; style < StoreyStyles; ++style) {
        EachTile(image, Storey[style], [&](const AtlasPainter& bay, int) { PaintStorey(bay, style, random); });
    }
    for (int style = 0; style < HouseStyles; ++style) {
        EachTile(image, House[style],
                 [&](const AtlasPainter& bay, int tile) { PaintHouseBay(bay, style, tile, random); });
    }
    for (int row = 0; row < ShopRows; ++row) {
        EachTile(image, Shop[row], [&](const AtlasPainter& front, int tile) {
            PaintShop(front, Shops[row * Shop.tiles + tile], random);
        });
    }
    EachTile(image, Lobby, PaintLobby);
    EachTile(image, Shed, PaintShed);
    EachTile(image, RoofTiles, [&](const AtlasPainter& roof, int) { PaintRoofTiles(roof, random); });
    EachTile(image, Container, PaintContainer);
}

// Uses no random numbers, so changes to the signs leave the buildings as they were. Posters and
// captions count two tiles to a row, and their strips must hold two for the indices to fit the
// tables.
void PaintSigns(Image& image) {
    for (int row = 0; row < 2; ++row) {
        EachTile(image, Poster[row],
                 [&](const AtlasPainter& poster, int tile) { PaintPoster(poster, row * 2 + tile); });
    }
    for (int row = 0; row < 4; ++row) {
        EachTile(image, Caption[row],
                 [&](const AtlasPainter& board, int tile) { PaintCaption(board, row * 2 + tile); });
    }
    // The pale stripes count as glass, which keeps the vertex colour off them.
    EachTile(image, Awning, [](const AtlasPainter& stripes, int) {
        stripes.Fill(Trim);
        stripes.Fill(0, 0, 16, 64, Glass(0xF4E6CE));
    });
    EachTile(image, Chevrons, [](const AtlasPainter& tile, int) {
        tile.Fill(Gold);
        for (int y = 0; y < tile.Height(); ++y) {
            // The left edge of the ink moves from 0 at the bottom to 64 at row 32 and back, which
            // forms an arrow pointing right.
            tile.Fill(64 - 2 * std::abs(y - 32), y, 64, 1, Ink);
        }
    });
    EachTile(image, Emblem,
             [](const AtlasPainter& tile, int index) { PaintEmblem(tile, static_cast<Emblems>(index)); });
    EachTile(image, Blade, [](const AtlasPainter& tile, int index) {
        // Tiles before FirstBlade are skipped and keep whatever they already hold.
        if (index >= FirstBlade) {
            PaintBlade(tile, index);
        }
    });
}

} // namespace

// Returns the area as fractions of the image: first and count are in tiles, and share takes the
// lower part of the strip's height. The inset is vertical only, so a strip 128 high yields 126
// pixels at full share and 62 at half. A share covering 2 pixels or less leaves no height.
Rect Strip::Uv(int first, float count, float share) const {
    constexpr float Inset = 1.0f; // pixels, to keep the neighbouring strips out
    const auto across = static_cast<float>(tiles);
    return {static_cast<float>(first) / across, (static_cast<float>(y) + Inset) / Size.y, count / across,
            (static_cast<float>(height) * share - 2.0f * Inset) / Size.y};
}

// Undoes the numbering in PaintSigns: value 5 is row 2, tile 1.
Rect CaptionUv(Captions caption) {
    return Caption[static_cast<int>(caption) / 2].Uv(static_cast<int>(caption) % 2);
}

// Poster numbers from 4 upward repeat the four adverts, so 5 gives the same area as 1. The number
// must not be negative.
Rect PosterUv(int poster) {
    return Poster[poster / 2 % 2].Uv(poster % 2);
}

// Gives the unshaded table colour for matching parts outside the front. The tile wraps around
// within its row but the row does not, so row must stay below ShopRows.
Color ShopColor(int row, int tile) {
    return Color::Hex(Shops[row * Shop.tiles + tile % Shop.tiles].color);
}

Image Paint() {
    Image image(Size.x, Size.y);
    // The fixed seed makes the same draws, and so the same picture, on every run.
    Random random(11);
    PaintBuildings(image, random);
    PaintSigns(image);
    return image;
}

} // namespace tolvane::atlas
