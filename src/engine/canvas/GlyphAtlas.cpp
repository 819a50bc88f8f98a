/*
 * Keeps a distance field for each glyph in use, all packed into one image. `Get` rasterises a new
 * glyph at three times the atlas's resolution, and `Add` finds it a place on a shelf, where
 * `WriteField` turns coverage into distances. `TakeChangedRows` tells which rows have been written
 * since it was last asked. Once a glyph doesn't fit, further new ones get empty entries until
 * `RecycleIfFull` starts the atlas over.
 */
#include "engine/canvas/GlyphAtlas.h"

#include <algorithm>
#include <cmath>

namespace tolvane {

namespace {

// Odd, so that the centre of a texel is the centre of a sample.
constexpr int Oversampling = 3;
// A cell at or above this holds no seed.
constexpr float Far = 1e12f;
constexpr int GrowthRows = 64;

/// Squared distances to the nearest seed, by the lower envelope of parabolas along columns and then rows.
class DistanceGrid {
public:
    DistanceGrid(int width, int height, float fill)
        : _width(width),
          _height(height),
          _cells(static_cast<std::size_t>(width) * height, fill),
          _line(std::max(width, height)),
          _apexes(_line.size()),
          _starts(_line.size() + 1) {}

    float& At(int x, int y) { return _cells[static_cast<std::size_t>(y) * _width + x]; }

    /// Only the rows that hold texel centres are finished.
    void Spread() {
        // Every column is needed, since each finished row draws on all of them.
        for (int x = 0; x < _width; ++x) {
            SpreadLine(&At(x, 0), _width, _height);
        }
        for (int y = Oversampling / 2; y < _height; y += Oversampling) {
            SpreadLine(&At(0, y), 1, _width);
        }
    }

private:
    // Cell i acts as a parabola of height `_line[i]` with its apex at i, and each cell ends as the
    // lowest parabola's value there. `_apexes` stacks the parabolas that are lowest somewhere, and
    // `_starts` tells from where on. The cells 4, 0 cross at -1.5, so the second wins at both and
    // they become 1, 0.
    void SpreadLine(float* cells, std::ptrdiff_t stride, int count) {
        int top = -1;
        for (int i = 0; i < count; ++i) {
            _line[i] = cells[i * stride];
            if (_line[i] >= Far) {
                continue;
            }
            // If the new parabola passes below the top one no later than where that starts, the
            // top one is lowest nowhere.
            while (top >= 0 && Crossing(_apexes[top], i) <= _starts[top]) {
                --top;
            }
            // The first starts at -Far, which also stops the search in the loop below before the
            // stack runs out.
            _starts[top + 1] = top >= 0 ? Crossing(_apexes[top], i) : -Far;
            _apexes[++top] = i;
        }
        // Backwards, as the rightmost parabola is on top. Without a seed the line keeps its
        // values.
        for (int i = count - 1; i >= 0 && top >= 0; --i) {
            while (_starts[top] > static_cast<float>(i)) {
                --top;
            }
            const int apex = _apexes[top];
            cells[i * stride] = _line[apex] + static_cast<float>((i - apex) * (i - apex));
        }
    }

    // Where the parabolas of a and b meet; a must be less than b.
    float Crossing(int a, int b) const {
        return (_line[b] - _line[a] + static_cast<float>(b * b - a * a)) / static_cast<float>(2 * (b - a));
    }

    int _width;
    int _height;
    std::vector<float> _cells;
    std::vector<float> _line;
    std::vector<int> _apexes;
    std::vector<float> _starts;
};

/// Writes the field of a bitmap, with its margin and its bottom row first, into a cell of the atlas.
void WriteField(const Font::Bitmap& bitmap, int width, int height, std::uint8_t* cell) {
    constexpr int Margin = GlyphAtlas::Reach * Oversampling;
    // The grids start as if all were paper, so the margin needs no writing.
    DistanceGrid toInk(width * Oversampling, height * Oversampling, Far);
    DistanceGrid toPaper(width * Oversampling, height * Oversampling, 0.0f);
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            // The bitmap's rows run from the top, the cell's from the bottom.
            const int coverage = bitmap.coverage[static_cast<std::size_t>(bitmap.height - 1 - y) * bitmap.width + x];
            if (coverage == 0) {
                continue;
            }
            // A partly covered sample tells how far the outline passes from its centre.
            const float outside = 0.5f - static_cast<float>(coverage) / 255.0f;
            // Coverage 64 lies about 0.25 outside, giving 0.06 to ink and 0 to paper; 191 gives
            // the reverse.
            toInk.At(x + Margin, y + Margin) = outside > 0.0f ? outside * outside : 0.0f;
            toPaper.At(x + Margin, y + Margin) = coverage == 255 ? Far : outside < 0.0f ? outside * outside : 0.0f;
        }
    }
    toInk.Spread();
    toPaper.Spread();

    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int sampleX = x * Oversampling + Oversampling / 2;
            const int sampleY = y * Oversampling + Oversampling / 2;
            const float depth = std::sqrt(toPaper.At(sampleX, sampleY)) - std::sqrt(toInk.At(sampleX, sampleY));
            // The outline is at 0.5, and `Margin` samples further in or out reach 1 or 0. Half a
            // margin outside gives 0.25, stored as 64.
            const float value = std::clamp(0.5f + 0.5f * depth / Margin, 0.0f, 1.0f);
            cell[y * GlyphAtlas::Size + x] = static_cast<std::uint8_t>(std::lround(value * 255.0f));
        }
    }
}

} // namespace

GlyphAtlas::Entry GlyphAtlas::Get(const Font& font, GlyphId glyph) {
    // The font's address serves as a key because fonts live as long as the process. Empty entries
    // are kept too, so a blank glyph isn't rasterised again.
    const auto [entry, isNew] = _entries.try_emplace({&font, glyph});
    if (isNew) {
        entry->second = Add(font.Rasterise(glyph, TexelsPerEm * Oversampling));
    }
    return entry->second;
}

void GlyphAtlas::RecycleIfFull() {
    if (_isFull) {
        *this = {};
    }
}

GlyphAtlas::Rows GlyphAtlas::TakeChangedRows() {
    const int first = std::exchange(_firstChangedRow, Size);
    // The second value is a count. With nothing changed, `first` is `Size` and the difference
    // can't be positive, hence the 0.
    return {first, std::max(0, _shelfY + _shelfHeight - first)};
}

GlyphAtlas::Entry GlyphAtlas::Add(const Font::Bitmap& bitmap) {
    if (bitmap.coverage.empty() || _isFull) {
        return {};
    }
    // Rounded up to whole texels: 50 samples take 17, plus the margin on both sides.
    const int width = (bitmap.width + Oversampling - 1) / Oversampling + 2 * Reach;
    const int height = (bitmap.height + Oversampling - 1) / Oversampling + 2 * Reach;
    if (_shelfX + width > Size) {
        _shelfX = 0;
        _shelfY += std::exchange(_shelfHeight, 0);
    }
    if (_shelfY + height > Size) {
        _isFull = true;
        return {};
    }
    // The image grows with its shelves: a game's texts fill a small part of it.
    const int rows = std::min(Size, (_shelfY + height + GrowthRows - 1) / GrowthRows * GrowthRows);
    const auto texels = static_cast<std::size_t>(rows) * Size;
    if (_texels.size() < texels) {
        // Reserving first asks for just this size, where `resize` alone may take more.
        _texels.reserve(texels);
        _texels.resize(texels);
    }
    WriteField(bitmap, width, height, &_texels[static_cast<std::size_t>(_shelfY) * Size + _shelfX]);

    constexpr float EmsPerSample = 1.0f / (TexelsPerEm * Oversampling);
    // The ink's lower left and upper right corners from the pen, in ems, then its lower left texel
    // inside the margin.
    const Entry entry{Vec2(bitmap.left, bitmap.top - bitmap.height) * EmsPerSample,
                      Vec2(bitmap.left + bitmap.width, bitmap.top) * EmsPerSample,
                      Vec2(_shelfX + Reach, _shelfY + Reach)};
    _firstChangedRow = std::min(_firstChangedRow, _shelfY);
    _shelfX += width;
    _shelfHeight = std::max(_shelfHeight, height);
    return entry;
}

} // namespace tolvane
