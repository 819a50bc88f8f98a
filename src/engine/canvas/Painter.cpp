/*
 * Turns boxes, pictures, icons and text into shaded polygons in the canvas mesh. An image draw
 * makes a `Brush`, which can give the vertex at any point, cuts its rectangle into `Polygon`s and
 * sends them through `Add` and `Shade`. Text skips the brush: `AddGlyphs` builds one quad for each
 * glyph that has ink. Polygons are added first, and a commit then names the paint, texture and
 * clip for them, so a change of paint needs a commit in between. Work is done in local units until
 * `_toWorld` places each vertex.
 */
#include "engine/canvas/Painter.h"

#include "engine/canvas/GlyphAtlas.h"
#include "engine/canvas/TextLayout.h"

#include <algorithm>
#include <array>

namespace tolvane {

namespace {

using Paint = CanvasMesh::Paint;
using Vertex = CanvasMesh::Vertex;

constexpr float Fringe = 1.5f;           // canvas units around an edge in which it is smoothed
constexpr float FlatCoreArea = 30000.0f; // the inside of a box is worth a cheaper draw of its own from this area up
constexpr float CornerCut = 0.3f;        // of its radius, a round corner reaches this far into a box
// One texel short of the field's end: 11 / 72, or about 0.153 em.
constexpr float FieldReach = static_cast<float>(GlyphAtlas::Reach - 1) / GlyphAtlas::TexelsPerEm; // em
// Turns ems into field values, where 0 to 1 is the full range and 0.5 the outline: 0.5 * 72 / 12 =
// 3 an em, so the widest outline reaches 0.36 below the middle.
constexpr float FieldPerEm = 0.5f * GlyphAtlas::TexelsPerEm / GlyphAtlas::Reach;
constexpr float WidestOutline = 0.12f;  // em
constexpr float ShadowSoftness = 0.07f; // em
constexpr float ItalicSlant = 0.18f;
constexpr float IconDescent = 0.125f; // em of an icon's square that lie below the baseline

Color Faded(const Color& color, float opacity) {
    return color.WithAlpha(color.a * opacity);
}

Vec2 AtlasUv(const GlyphAtlas::Entry& entry, Vec2 ems) {
    // Points outside the ink box work as well and land in the field around it, which the margins
    // for outlines and shadows rely on.
    return (entry.texelMin + (ems - entry.min) * float{GlyphAtlas::TexelsPerEm}) / float{GlyphAtlas::Size};
}

/// The part of a rectangle that a horizontal or vertical fill shows.
Rect LinearPart(const Rect& rect, const ImageFill& fill) {
    const int axis = fill.method == FillMethod::Vertical ? 1 : 0;
    // With a width of 200 and an amount of 0.25, 150 are hidden, taken off the right for origin 0
    // and off the left otherwise.
    const float hidden = rect.Size()[axis] * (1.0f - fill.amount);
    Vec2 min = rect.Min();
    Vec2 max = rect.Max();
    if (fill.origin == 0) {
        max[axis] -= hidden;
    } else {
        min[axis] += hidden;
    }
    return Rect::FromMinMax(min, max);
}

Vec4 ShapeOf(const Rect& rect, const BoxLook& look) {
    const Vec2 half = rect.Size() * 0.5f;
    // The radius stops at half the shorter side, so `BoxLook::Round` on 200 by 40 becomes 20, a
    // pill.
    return {half, std::min({look.cornerRadius, half.x, half.y}), look.ringWidth};
}

} // namespace

/// A convex polygon that began as a rectangle.
class Painter::Polygon {
public:
    // A cut adds at most one point to a convex polygon. The most cuts made in a row are three, in
    // `smoothEnd`, so four corners grow to seven at most. `Append` drops points beyond the
    // capacity.
    static constexpr std::size_t Capacity = 8;

    explicit Polygon(const Rect& rect)
        : _points{rect.Min(), Vec2(rect.Max().x, rect.y), rect.Max(), Vec2(rect.x, rect.Max().y)} {}

    std::span<const Vec2> Points() const { return {_points.data(), _count}; }

    /// What lies on the side of a line that its normal points to.
    Polygon Cut(Vec2 origin, Vec2 normal) const {
        Polygon kept = *this;
        kept._count = 0;
        for (std::size_t i = 0; i < _count; ++i) {
            const Vec2 from = _points[i];
            const Vec2 to = _points[(i + 1) % _count];
            const float fromSide = glm::dot(from - origin, normal);
            const float toSide = glm::dot(to - origin, normal);
            // A point on the line counts as inside, and the strict test below finds no crossing
            // there, so it is not added twice.
            if (fromSide >= 0.0f) {
                kept.Append(from);
            }
            if (fromSide * toSide < 0.0f) {
                // The signed distances give the crossing: 3 on one side and -1 on the other put it
                // at 3 / 4 of the way.
                kept.Append(math::LerpUnclamped(from, to, fromSide / (fromSide - toSide)));
            }
        }
        return kept;
    }

private:
    void Append(Vec2 point) {
        if (_count < Capacity) {
            _points[_count++] = point;
        }
    }

    std::array<Vec2, Capacity> _points;
    std::size_t _count = 4;
};

/// Gives the vertex of an image at any point, so that an image can be cut into any polygons.
struct Painter::Brush {
    // A reference, so a brush must not outlive the look that it was made from.
    const BoxLook& look;
    // This spans the gradient, while `shapeCenter` and `shape` describe the form that is drawn and
    // may cover only its filled part.
    Rect rect;
    Vec2 shapeCenter;
    Vec4 shape;
    Vec2 edge;
    Color color;
    Vec2 uvAtZero{0.0f};
    Vec2 uvPerUnit{0.0f};

    // Makes `uv = uvAtZero + point * uvPerUnit` take one rectangle to the other: x from 100 to 300
    // onto 0 to 1 gives 0.005 a unit and -0.5 at zero. `from` must have a size, as it is divided
    // by.
    void MapUv(const Rect& from, const Rect& to) {
        uvPerUnit = to.Size() / from.Size();
        uvAtZero = to.Min() - from.Min() * uvPerUnit;
    }
};

void Painter::DrawBox(const Rect& rect, const Color& color, const BoxLook& look, const ImageFill& fill) {
    Brush brush = MakeBrush(rect, color, look);
    // The polygons must reach past the edge, or the glow and the smoothing would be cut off.
    const float margin = std::max(look.glowSize, Fringe);
    if (fill.method == FillMethod::Radial) {
        AddFilled(rect.Expanded(margin), brush, fill);
        _mesh.Commit({Paint::Shape, nullptr, _clip});
        return;
    }

    // A bar is drawn shorter rather than cut off, which keeps its end round.
    const Rect box = LinearPart(rect, fill);
    // Only the form moves to the shown part. `brush.rect` stays whole, so a gradient keeps its
    // place as a bar empties.
    brush.shapeCenter = box.Center();
    brush.shape = ShapeOf(box, look);
    const Rect outer = box.Expanded(margin);
    // The core is what no corner, ring, outline or smoothing touches. A radius of 20 and an
    // outline of 2 inset it by 6 + 2 + 1.5 = 9.5 a side.
    const Rect core = box.Expanded(-(brush.shape.z * CornerCut + look.outlineWidth + look.ringWidth + Fringe));
    if (core.IsEmpty() || core.width * core.height < FlatCoreArea) {
        Add(Polygon(outer), brush);
    } else {
        // The core of a hollow shape lies in its hole, so it is left out.
        if (look.ringWidth <= 0.0f) {
            Add(Polygon(core), brush);
            _mesh.Commit({Paint::Flat, nullptr, _clip});
        }
        // Four strips run round the core like a pinwheel, and each corner belongs to just one of
        // them. An overlap would blend translucent colours twice.
        Add(Polygon(Rect::FromMinMax(outer.Min(), {core.Max().x, core.y})), brush);
        Add(Polygon(Rect::FromMinMax({core.Max().x, outer.y}, {outer.Max().x, core.Max().y})), brush);
        Add(Polygon(Rect::FromMinMax({core.x, core.Max().y}, outer.Max())), brush);
        Add(Polygon(Rect::FromMinMax({outer.x, core.y}, {core.x, outer.Max().y})), brush);
    }
    _mesh.Commit({Paint::Shape, nullptr, _clip});
}

void Painter::DrawPicture(const Rect& rect, const Color& color, const BoxLook& look, const ImageFill& fill,
                          const Picture& picture) {
    Brush brush = MakeBrush(rect, color, look);
    if (picture.border <= 0.0f) {
        brush.MapUv(rect, picture.uv);
        AddFilled(rect.Expanded(std::max(look.glowSize, Fringe)), brush, fill);
    } else {
        // Opposite borders may meet but not cross: a border of 64 on a width of 100 becomes 50.
        const Vec2 border = glm::min(Vec2(picture.border), rect.Size() * 0.5f);
        const std::array stops{rect.Min(), rect.Min() + border, rect.Max() - border, rect.Max()};
        const Rect& uv = picture.uv;
        const std::array uvs{uv.Min(), uv.Min() + picture.uvBorder, uv.Max() - picture.uvBorder, uv.Max()};
        for (std::size_t slice = 0; slice < 9; ++slice) {
            // The four stops serve both axes, x from one and y from another. Slice 5 has x = 2 and
            // y = 1, the middle of the right side.
            const auto cell = [x = slice % 3, y = slice / 3](const std::array<Vec2, 4>& grid) {
                return Rect::FromMinMax({grid[x].x, grid[y].y}, {grid[x + 1].x, grid[y + 1].y});
            };
            // When borders meet, the cells between them are empty and would have `MapUv` divide by
            // zero.
            if (!cell(stops).IsEmpty()) {
                brush.MapUv(cell(stops), cell(uvs));
                Add(Polygon(cell(stops)), brush);
            }
        }
    }
    _mesh.Commit({Paint::Picture, picture.texture, _clip});
}

void Painter::DrawIcon(const Rect& rect, const Color& color, const BoxLook& look, const ImageFill& fill, GlyphId icon) {
    const GlyphAtlas::Entry entry = _atlas.Get(Font::Icons(), icon);
    if (entry.IsBlank()) {
        return;
    }
    const float em = std::min(rect.width, rect.height);
    // The icon's square is centred in the rectangle, and the pen stands at its left on the
    // baseline. For an em of 40 that is 20 left of the centre and 15 below it.
    const Vec2 pen = rect.Center() + Vec2(-0.5f, IconDescent - 0.5f) * em;
    const Rect ink = Rect::FromMinMax(pen + entry.min * em, pen + entry.max * em);

    Brush brush = MakeBrush(ink, color, look);
    // Glyph paint takes its edge in field values, not canvas units, so this replaces what
    // `MakeBrush` put there: an outline of 2 at an em of 40 is 0.05 * 3 = 0.15.
    brush.edge = {std::min(look.outlineWidth / em, WidestOutline) * FieldPerEm, 0.0f};
    brush.MapUv(ink, Rect::FromMinMax(AtlasUv(entry, entry.min), AtlasUv(entry, entry.max)));
    AddFilled(ink.Expanded(std::min(look.outlineWidth + Fringe, FieldReach * em)), brush, fill);
    _mesh.Commit({Paint::Glyph, nullptr, _clip});
}

void Painter::DrawText(const TextLayout& layout, Vec2 topLeft, const Color& color, const GlyphLook& look) {
    // All shadows go in before the first face, so that no letter's shadow falls on its neighbour.
    if (look.shadowColor.a > 0.0f) {
        AddGlyphs(layout, topLeft, color, look, true);
    }
    AddGlyphs(layout, topLeft, color, look, false);
    _mesh.Commit({Paint::Glyph, nullptr, _clip});
}

Painter::Brush Painter::MakeBrush(const Rect& rect, const Color& color, const BoxLook& look) const {
    return {look, rect, rect.Center(), ShapeOf(rect, look), {look.outlineWidth, look.glowSize}, Faded(color, _alpha)};
}

void Painter::AddFilled(const Rect& region, const Brush& brush, const ImageFill& fill) {
    const bool isRadial = fill.method == FillMethod::Radial;
    // A radial fill with an arc under 360 has to be cut even when it is full.
    if (fill.amount >= 1.0f && (!isRadial || fill.arc >= 360.0f)) {
        Add(Polygon(region), brush);
    } else if (isRadial) {
        AddSector(region, brush, fill);
    } else {
        // The part is measured on the brush's own rectangle, because the margin in `region` would
        // shift the end of the fill.
        Add(Polygon(LinearPart(brush.rect, fill).Expanded(Fringe * 0.5f).Intersection(region)), brush);
    }
}

void Painter::AddSector(const Rect& region, const Brush& brush, const ImageFill& fill) {
    const float turn = fill.isClockwise ? -1.0f : 1.0f;
    // Angles count anticlockwise from the right, so origins 0 to 3 give -90, 0, 90 and 180. A
    // clockwise dial from the bottom with `arcStart` 45 begins at -135, the lower left, and after
    // 270 degrees ends at the lower right.
    const float start = 90.0f * static_cast<float>(fill.origin - 1) + turn * fill.arcStart;
    const float sweep = std::min(fill.arc, 360.0f) * fill.amount;
    const auto ray = [&](float degrees) {
        const float radians = (start + turn * degrees) * math::DegToRad;
        return Vec2(std::cos(radians), std::sin(radians));
    };
    // The normal of a ray, pointing the way that the fill grows.
    const auto onward = [&](float degrees) { return ray(degrees + 90.0f); };
    const Vec2 center = brush.shapeCenter;
    const Polygon whole(region);

    // Two cuts bound a wedge only while it is narrower than 180 degrees, so a wider sweep is
    // split: 270 makes three wedges of 90, and 0 makes none.
    const int wedges = math::CeilToInt(sweep / 120.0f);
    for (int i = 0; i < wedges; ++i) {
        const float step = sweep / static_cast<float>(wedges);
        const float from = step * static_cast<float>(i);
        Add(whole.Cut(center, onward(from)).Cut(center, -onward(from + step)), brush);
    }

    const auto smoothEnd = [&](Vec2 along, Vec2 outward) {
        // The first cut drops the half of the line behind the centre, and the other two leave a
        // band `Fringe` wide just outside the ray. Its opacity falls from 1 at the ray to 0 at the
        // far side.
        const Polygon strip = whole.Cut(center, along).Cut(center, outward).Cut(center + outward * Fringe, -outward);
        std::array<Vertex, Polygon::Capacity> vertices;
        std::ranges::transform(strip.Points(), vertices.begin(), [&](Vec2 point) {
            return Shade(brush, point, 1.0f - glm::dot(point - center, outward) / Fringe);
        });
        _mesh.AddPolygon({vertices.data(), strip.Points().size()});
    };
    // Outward is against the turn at the start and with it at the end.
    smoothEnd(ray(0.0f), -onward(0.0f));
    smoothEnd(ray(sweep), onward(sweep));
}

void Painter::Add(const Polygon& polygon, const Brush& brush) {
    std::array<Vertex, Polygon::Capacity> vertices;
    std::ranges::transform(polygon.Points(), vertices.begin(), [&](Vec2 point) { return Shade(brush, point, 1.0f); });
    _mesh.AddPolygon({vertices.data(), polygon.Points().size()});
}

Vertex Painter::Shade(const Brush& brush, Vec2 point, float opacity) const {
    const BoxLook& look = brush.look;
    const Color color = Faded(brush.color, opacity);
    const Vec2 across = (point - brush.rect.Center()) / brush.rect.Size(); // -0.5 to 0.5 within the rectangle
    Color tint = Color::White;
    if (look.gradient) {
        const Vec2 direction = look.gradient->direction;
        // Dividing by the sum makes the gradient span the rectangle from corner to corner for any
        // direction but (0, 0). For (0, -1), the top edge gives 0 and the bottom edge 1.
        const float t = 0.5f + glm::dot(across, direction) / (std::abs(direction.x) + std::abs(direction.y));
        tint = math::Lerp(look.gradient->from, look.gradient->to, t);
    }
    // `local` counts from the centre of the drawn form, to match the half sizes in `shape`. At
    // `glowDrop` 1 the glow has its full alpha at the bottom edge, half of it midway and none at
    // the top.
    return {
        .position = math::TransformPoint(_toWorld, Vec3(point, 0.0f)),
        .local = point - brush.shapeCenter,
        .uv = brush.uvAtZero + point * brush.uvPerUnit,
        .shape = brush.shape,
        .edge = brush.edge,
        .color = color * tint,
        .outlineColor = Faded(look.outlineColor, look.outlineWidth > 0.0f ? color.a : 0.0f),
        .glowColor = Faded(look.glowColor, color.a * (1.0f - look.glowDrop * math::Clamp01(across.y + 0.5f))),
    };
}

void Painter::AddGlyphs(const TextLayout& layout, Vec2 topLeft, const Color& color, const GlyphLook& look,
                        bool asShadow) {
    const float outline = std::min(look.outlineWidth, WidestOutline);
    // Outline and blur share the reach of the field: beside an outline of 0.12 em, only about
    // 0.033 em is left for softness.
    const float softness = asShadow ? std::min(ShadowSoftness, FieldReach - outline) : 0.0f;
    const CornerGradient tints = asShadow ? CornerGradient{} : look.gradient.value_or(CornerGradient{});

    for (const TextLayout::Glyph& glyph : layout.Glyphs()) {
        const GlyphAtlas::Entry entry = _atlas.Get(*glyph.font, glyph.id);
        if (entry.IsBlank()) {
            continue;
        }
        // The text's alpha is taken out before it is multiplied in, or a text at 0.5 would be
        // drawn at 0.25. A glyph with a colour of its own still fades with the text.
        const Color own = Faded(glyph.color.value_or(color.WithAlpha(1.0f)), color.a * _alpha);
        const Color face = asShadow ? Faded(look.shadowColor, own.a) : own;
        // Giving the rim the face's colour makes a shadow one even tone, outline included.
        const Color rim = asShadow || outline <= 0.0f ? face : Faded(look.outlineColor, own.a);
        const Vec2 pen = SnapToPixelRow(topLeft + glyph.pen) + (asShadow ? look.shadowOffset * glyph.size : Vec2(0.0f));
        const auto corner = [&](Vec2 ems, const Color& tint) {
            // Italics lean about a height of 0.35 em: a point at 0.75 em moves right by 0.4 * 0.18
            // = 0.072 em, and the foot moves left. Only the position leans; the atlas is read
            // upright.
            const Vec2 offset(ems.x + glyph.inset + (glyph.isItalic ? (ems.y - 0.35f) * ItalicSlant : 0.0f), ems.y);
            Vertex vertex;
            vertex.position = math::TransformPoint(_toWorld, Vec3(pen + offset * glyph.size, 0.0f));
            vertex.uv = AtlasUv(entry, ems);
            vertex.edge = Vec2(outline, 2.0f * softness) * FieldPerEm;
            vertex.color = face * tint;
            vertex.outlineColor = rim;
            return vertex;
        };
        // The smoothing is in canvas units, so it takes more ems in small text: 1.5 / 20 = 0.075.
        const float margin = std::min(outline + softness + Fringe / glyph.size, FieldReach);
        const Vec2 min = entry.min - margin;
        const Vec2 max = entry.max + margin;
        _mesh.AddPolygon(std::array{corner(min, tints.bottomLeft), corner({max.x, min.y}, tints.bottomRight),
                                    corner(max, tints.topRight), corner({min.x, max.y}, tints.topLeft)});
    }
}

// A baseline between two rows of pixels would blur the foot of every letter.
Vec2 Painter::SnapToPixelRow(Vec2 point) const {
    const float scale = _toWorld[1].y;
    // Rounding y alone makes sense only when the baseline is level. The lower bound on the scale
    // also turns away zero and mirrored scales before the division.
    if (!_mesh.IsOnScreen() || _toWorld[0].y != 0.0f || scale < 0.1f) {
        return point;
    }
    // Rounds in world space and goes back: at scale 2 and offset 0.5, y = 10.1 becomes 20.7,
    // rounds to 21 and returns as 10.25.
    return {point.x, (std::round(point.y * scale + _toWorld[3].y) - _toWorld[3].y) / scale};
}

} // namespace tolvane
