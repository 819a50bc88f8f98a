/*
 * Lays out short texts and checks the resulting glyphs, line breaks and sizes, then checks the
 * distance fields that the glyph atlas stores. Box widths are taken from the measured width of
 * sample texts, so the layout tests need no font measurements written into them. The atlas tests
 * read the texels directly and compare them with geometry or with an earlier copy.
 */
#include "engine/canvas/TextLayout.h"

#include "engine/canvas/GlyphAtlas.h"
#include "engine/canvas/Sprite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane {
namespace {

TextLayout LayOut(std::string_view text, const TextStyle& style = {}, Vec2 box = Vec2(TextLayout::Unbounded)) {
    TextLayout layout;
    layout.Set(text, style, box);
    return layout;
}

float WidthOf(std::string_view text, const TextStyle& style = {}) {
    return LayOut(text, style).Size().x;
}

TEST(TextLayoutTest, OnlyWellFormedTagsAreTags) {
    const std::pair<const char*, const char*> cases[] = {
        {"<color=#FFC31A>40%</color> <size=60%>x</size><b>!</b>", "40% x!"},
        {"1 < 2 > 0", "1 < 2 > 0"},
        {"<color=#GG0000>a<size=-3><size=nan><size=", "<color=#GG0000>a<size=-3><size=nan><size="},
        {"</size></color>unopened", "unopened"},
    };
    for (const auto& [text, plain] : cases) {
        EXPECT_EQ(TextLayout::StripTags(text), plain);
        // Blanks get glyphs too, and the cases are plain ASCII, so the glyph count must equal the
        // number of bytes left after stripping.
        EXPECT_EQ(LayOut(text).Glyphs().size(), std::string_view(plain).size());
    }
}

TEST(TextLayoutTest, TagsNestAndCanBeSwitchedOff) {
    const std::string_view text = "<size=50%>a<color=#FF0000><size=20>b</size>c</color></size>d";
    const TextLayout layout = LayOut(text, {.size = 60.0f});
    const auto glyphs = layout.Glyphs();
    ASSERT_EQ(glyphs.size(), 4u);
    // 50% of 60 is 30, and the inner tag sets 20 outright. Closing it returns to 30 rather than to
    // the style's size, and closing the outer one returns to 60.
    EXPECT_EQ(Vec4(glyphs[0].size, glyphs[1].size, glyphs[2].size, glyphs[3].size), Vec4(30, 20, 30, 60));
    EXPECT_EQ(glyphs[2].color, Color::Red);
    EXPECT_FALSE(glyphs[3].color);

    // With tags off, each byte of the markup becomes a glyph of its own.
    EXPECT_EQ(LayOut(text, {.readsTags = false}).Glyphs().size(), text.size());
}

TEST(TextLayoutTest, PairsAreKernedButEvenDigitsStandStill) {
    EXPECT_LT(WidthOf("AV"), WidthOf("A") + WidthOf("V") - 1.0f);
    // Digits normally differ in width, so a counter would shift as it changes; evenDigits gives
    // both numbers the same width.
    EXPECT_LT(WidthOf("117"), WidthOf("740"));
    EXPECT_FLOAT_EQ(WidthOf("117", {.evenDigits = true}), WidthOf("740", {.evenDigits = true}));
}

TEST(TextLayoutTest, WrapsAtBlanksAndInsideWordsThatFillALine) {
    const TextStyle style{.alignment = {0.0f, 1.0f}, .wraps = true};
    const Vec2 box(WidthOf("one two") + 5.0f, TextLayout::Unbounded);
    const TextLayout words = LayOut("one two three", style, box);
    // Glyph 4 is the t of "two" and glyph 8 the t of "three". Lines run downwards, so a later line
    // has a smaller y.
    EXPECT_EQ(words.Glyphs()[4].pen.y, words.Glyphs()[0].pen.y);
    EXPECT_LT(words.Glyphs()[8].pen.y, words.Glyphs()[0].pen.y);
    EXPECT_EQ(words.Glyphs()[8].pen.x, 0.0f);

    // Forty letters without a blank can only stay within the box if the word itself is broken.
    EXPECT_LE(LayOut(std::string(40, 'w'), style, box).Size().x, box.x);
    // Even a box without any room must keep all glyphs, and the byte that is not valid UTF-8
    // counts as one.
    EXPECT_EQ(LayOut("ab\xFF", style, {0.0f, 0.0f}).Glyphs().size(), 3u);
}

/// The texts of the lines a text is set into, blanks at their ends dropped.
std::vector<std::string> LinesOf(const TextLayout& layout, std::string_view text) {
    std::vector<std::string> lines;
    // Must differ from the y of the first line, so that the first glyph opens a line before
    // lines.back() is used.
    float lineY = 1.0f;
    for (std::size_t i = 0; i < layout.Glyphs().size(); ++i) {
        const TextLayout::Glyph& glyph = layout.Glyphs()[i];
        if (glyph.pen.y != lineY) {
            lines.emplace_back();
            lineY = glyph.pen.y;
        }
        // Uses the glyph's index as a byte index, so the text must be ASCII without tags and each
        // character, blanks and newlines included, must have a glyph.
        lines.back() += text[i];
    }
    for (std::string& line : lines) {
        // For a line of nothing but blanks the search returns npos, and adding 1 wraps it to 0,
        // which erases the whole line.
        line.erase(line.find_last_not_of(" \n") + 1);
    }
    return lines;
}

TEST(TextLayoutTest, ABreakLeavesNoShortWordAloneAndKeepsANumberWithItsUnit) {
    const TextStyle style{.alignment = {0.0f, 1.0f}, .wraps = true};
    struct Case {
        std::string_view text;
        std::string_view room; // the box is as wide as this, and a little more
        std::vector<std::string> lines;
    };
    // In the first case "HOLD 90 KM/H FOR" would fit on one line, but "5S" would then stand alone,
    // so "FOR" moves down with it. In "REACH 120 KM/H" the room ends inside the unit, so the
    // number moves down as well.
    const Case cases[] = {
        // The short last word of a paragraph takes the word before it along.
        {"HOLD 90 KM/H FOR 5S", "HOLD 90 KM/H FOR", {"HOLD 90 KM/H", "FOR 5S"}},
        {"600 M WITHOUT A CRASH", "600 M WITHOUT A", {"600 M WITHOUT", "A CRASH"}},
        {"Keep it going on\nthen stop", "Keep it going", {"Keep it", "going on", "then stop"}},
        // A number and its unit part only when they fill a line by themselves.
        {"REACH 120 KM/H", "REACH 120 K", {"REACH", "120 KM/H"}},
        {"WIN +2,500 GOLD", "WIN +2,500 G", {"WIN", "+2,500 GOLD"}},
        {"120 KM/H", "120 KM", {"120", "KM/H"}},
        // A long last word stands alone, and so does a short one after a line of one word or whose company won't fit.
        {"Find the checkpoints", "Find the check", {"Find the", "checkpoints"}},
        {"Wonderful on", "Wonderful", {"Wonderful", "on"}},
        {"I CHECKPOINTS go", "I CHECKPOINTS", {"I CHECKPOINTS", "go"}},
        // Without wrapping, a line is a line.
        {"One two three", "", {"One two three"}},
    };
    for (const Case& c : cases) {
        // An empty room means no limit. The extra 2 makes sure that the sample text itself fits.
        const Vec2 box(c.room.empty() ? TextLayout::Unbounded : WidthOf(c.room) + 2.0f, TextLayout::Unbounded);
        const TextLayout layout = LayOut(c.text, style, box);
        EXPECT_EQ(LinesOf(layout, c.text), c.lines) << c.text;
        EXPECT_LE(layout.Size().x, box.x) << c.text;
    }
}

TEST(TextLayoutTest, ATextWithTooLittleRoomShrinksAndIsCutAtLast) {
    const std::string_view text = "Harbour drift yard";
    // Full room keeps the size of 32. At 0.7 the text fits by shrinking alone, and at 0.3
    // shrinking is not enough, so the end is cut.
    for (const float share : {1.0f, 0.7f, 0.3f}) {
        const float room = WidthOf(text) * share;
        const TextLayout layout = LayOut(text, {.overflow = TextOverflow::Shrink}, {room, 40.0f});
        const TextLayout::Glyph& last = layout.Glyphs().back();
        EXPECT_LE(layout.Size().x, room + 0.1f);
        // Comparing two conditions checks both directions: the size is kept with full room, and is
        // not kept with less.
        EXPECT_EQ(last.size == 32.0f, share == 1.0f);
        EXPECT_EQ(last.id == last.font->Find(U'd'), share > 0.5f);
    }
}

TEST(GlyphAtlasTest, TheFieldMeasuresTheDistanceToTheOutline) {
    GlyphAtlas atlas;
    const GlyphAtlas::Entry disc = atlas.Get(Font::Icons(), Sprite::Icon("checkbox-blank-circle")->icon);
    const Vec2 size = (disc.max - disc.min) * float{GlyphAtlas::TexelsPerEm};
    const Vec2 center = disc.texelMin + size * 0.5f;
    for (const Vec2& offset : {Vec2(24, 0), Vec2(0, -33), Vec2(25, 25), Vec2(-18, 20)}) {
        const IVec2 texel(center + offset);
        // Depth counts in texels and is positive inside the disc: its radius less the distance
        // from the centre to the middle of the texel, hence the added half.
        const float depth = size.x * 0.5f - glm::distance(Vec2(texel) + 0.5f, center);
        const float value = atlas.Texels()[texel.y * GlyphAtlas::Size + texel.x] / 255.0f;
        // A stored 0.5 marks the outline, while 0 and 1 stand for Reach texels outside and inside.
        // The offsets must therefore land within Reach of the edge, as depths beyond it cannot be
        // expressed.
        EXPECT_NEAR((value - 0.5f) * 2.0f * GlyphAtlas::Reach, depth, 0.5f);
    }
    EXPECT_THROW(Sprite::Icon("no-such-icon"), std::invalid_argument);
}

TEST(GlyphAtlasTest, GrowsWithItsShelvesAndKeepsWhatItHolds) {
    GlyphAtlas atlas;
    EXPECT_TRUE(atlas.Texels().empty());
    const Font& font = Font::Text(FontWeight::Medium);
    const GlyphAtlas::Entry first = atlas.Get(font, font.Find(U'O'));
    // A copy, since the atlas's own texels may move when the image grows.
    const std::vector<std::uint8_t> before(atlas.Texels().begin(), atlas.Texels().end());

    const std::u32string_view characters = U"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (const FontWeight weight : {FontWeight::Medium, FontWeight::Bold}) {
        for (const char32_t character : characters) {
            EXPECT_FALSE(atlas.Get(Font::Text(weight), Font::Text(weight).Find(character)).IsBlank());
        }
    }
    // Nothing has taken the changes before, so this range covers all glyphs added since the atlas
    // was created.
    const GlyphAtlas::Rows changed = atlas.TakeChangedRows();
    EXPECT_GT(static_cast<std::size_t>(changed.count), 2 * before.size() / GlyphAtlas::Size)
        << "the shelves outgrew the first rows";
    EXPECT_GE(atlas.Texels().size(), static_cast<std::size_t>(changed.first + changed.count) * GlyphAtlas::Size);
    // The image grows as needed: 62 characters in two weights must take less than a quarter of a
    // full square.
    EXPECT_LT(atlas.Texels().size(), std::size_t{GlyphAtlas::Size} * GlyphAtlas::Size / 4);
    // The first glyph's field, written before the image grew, came along.
    const int width = static_cast<int>(first.texelMin.x + (first.max.x - first.min.x) * GlyphAtlas::TexelsPerEm);
    // Like the width, this is the far edge of the glyph counted from the image's origin, not its
    // own extent, so the comparison also covers the margin before it.
    const int height = static_cast<int>(first.texelMin.y + (first.max.y - first.min.y) * GlyphAtlas::TexelsPerEm);
    for (int y = 0; y < height; ++y) {
        const auto row = static_cast<std::size_t>(y) * GlyphAtlas::Size;
        EXPECT_TRUE(std::equal(&before[row], &before[row] + width, &atlas.Texels()[row])) << y;
    }
}

} // namespace
} // namespace tolvane
