#pragma once

#include "engine/canvas/CanvasMesh.h"
#include "engine/canvas/Font.h"
#include "engine/canvas/Looks.h"

namespace tolvane {

class GlyphAtlas;
class TextLayout;

/// Turns boxes, icons and texts, given in the local space of a rectangle, into the triangles of a canvas mesh.
class Painter {
public:
    /// A texture on a box.
    struct Picture {
        const Texture* texture = nullptr;
        Rect uv;
        float border = 0.0f; // canvas units along each edge that are not stretched
        Vec2 uvBorder{0.0f};
    };

    Painter(CanvasMesh& mesh, GlyphAtlas& atlas, const Mat4& toWorld, float alpha, const CanvasMesh::Clip& clip)
        : _mesh(mesh), _atlas(atlas), _toWorld(toWorld), _alpha(alpha), _clip(clip) {}

    void DrawBox(const Rect& rect, const Color& color, const BoxLook& look, const ImageFill& fill);
    void DrawPicture(const Rect& rect, const Color& color, const BoxLook& look, const ImageFill& fill,
                     const Picture& picture);
    /// Of the look, an icon takes the gradient and the outline, which lies outside it.
    void DrawIcon(const Rect& rect, const Color& color, const BoxLook& look, const ImageFill& fill, GlyphId icon);
    void DrawText(const TextLayout& layout, Vec2 topLeft, const Color& color, const GlyphLook& look);

private:
    class Polygon;
    struct Brush;

    Brush MakeBrush(const Rect& rect, const Color& color, const BoxLook& look) const;
    void AddFilled(const Rect& region, const Brush& brush, const ImageFill& fill);
    void AddSector(const Rect& region, const Brush& brush, const ImageFill& fill);
    void Add(const Polygon& polygon, const Brush& brush);
    CanvasMesh::Vertex Shade(const Brush& brush, Vec2 point, float opacity) const;
    void AddGlyphs(const TextLayout& layout, Vec2 topLeft, const Color& color, const GlyphLook& look, bool asShadow);
    Vec2 SnapToPixelRow(Vec2 point) const;

    CanvasMesh& _mesh;
    GlyphAtlas& _atlas;
    Mat4 _toWorld;
    float _alpha;
    CanvasMesh::Clip _clip;
};

} // namespace tolvane
