/*
 * Turns text into straight strokes that fit a box. Glyphs are strings of grid points; Layout reads
 * them in pairs, sets them side by side in grid units while measuring the width, and scales the
 * whole line once that width is known. Nothing is kept between calls.
 */
#include "content/city/art/Lettering.h"

#include <algorithm>

namespace tolvane::lettering {
namespace {

constexpr float GlyphHeight = 6.0f;
constexpr float Tracking = 2.0f;

/// Pairs of digits are points on a grid 4 wide and 6 high; a space lifts the pen.
std::string_view Glyph(char letter) {
    constexpr std::string_view Capitals[]{
        "002640 1232",               // A
        "00063645443303 3342413000", // B
        "4536160501103041",          // C
        "00062644422000",            // D
        "40000646 0333",             // E
        "000646 0333",               // F
        "45361605011030414323",      // G
        "0006 4046 0343",            // H
        "0006",                      // I
        "3631201001",                // J
        "0006 4602 1340",            // K
        "060030",                    // L
        "0006325650",                // M
        "00064046",                  // N
        "100105163645413010",        // O
        "00063645443303",            // P
        "100105163645413010 2240",   // Q
        "00063645443303 2340",       // R
        "453616050413334241301001",  // S
        "0646 2620",                 // T
        "060110304146",              // U
        "062046",                    // V
        "0610345066",                // W
        "0046 0640",                 // X
        "062346 2320",               // Y
        "06460040",                  // Z
    };
    switch (letter) {
    case '1':
        return "051610";
    case '3':
        return "05163645443323 334241301001";
    case '6':
        return "4536160501103041423303";
    case '8':
        return "130405163645443313020110304142 4233";
    default:
        // The table is indexed by distance from A, so its order matters. Lower case, spaces and
        // the remaining digits give an empty glyph.
        return letter >= 'A' && letter <= 'Z' ? Capitals[letter - 'A'] : "";
    }
}

} // namespace

std::vector<Stroke> Layout(std::string_view text, const Rect& box) {
    std::vector<Stroke> strokes;
    float pen = 0.0f;
    for (const char letter : text) {
        const std::string_view glyph = Glyph(letter);
        const auto point = [&](std::size_t at) {
            return Vec2(pen + static_cast<float>(glyph[at] - '0'), glyph[at + 1] - '0');
        };
        float right = glyph.empty() ? pen + 1.0f : pen;
        for (std::size_t at = 0; at + 3 < glyph.size(); at += 2) {
            if (glyph[at + 2] == ' ') {
                // Steps over the space as well as the pair before it, so that no stroke joins two
                // runs. In "0006 4046" the position goes from 2 to 5.
                ++at;
            } else {
                strokes.push_back({point(at), point(at + 2)});
                right = std::max({right, point(at).x, point(at + 2).x});
            }
        }
        pen = right + Tracking;
    }
    const Vec2 size{pen - Tracking, GlyphHeight};
    const Vec2 scale{std::min(box.height / size.y, box.width / size.x), box.height / size.y};
    for (Stroke& stroke : strokes) {
        stroke = {box.Center() + (stroke.from - size * 0.5f) * scale, box.Center() + (stroke.to - size * 0.5f) * scale};
    }
    return strokes;
}

} // namespace tolvane::lettering
