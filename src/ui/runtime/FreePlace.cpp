#include "ui/runtime/FreePlace.h"

#include "engine/canvas/CanvasQuery.h"
#include "engine/canvas/CanvasRect.h"
#include "engine/canvas/CanvasTree.h"
#include "engine/render/Screen.h"

namespace tolvane::FreePlace {

namespace {

float Area(const Rect& rect) {
    return rect.width * rect.height;
}

/// What it hides, and what of it the screen cuts off, which is worse.
float Harm(const Rect& box, std::span<const Rect> places) {
    constexpr float CutWeight = 4.0f;
    float harm = CutWeight * (Area(box) - Area(box.Intersection(Rect::FromMinMax(Vec2(0.0f), Vec2(Screen::Size())))));
    for (const Rect& place : places) {
        harm += Area(box.Intersection(place));
    }
    return harm;
}

} // namespace

std::vector<Vec2> OffsetsFrom(const CanvasRect& home, std::span<const Ref<CanvasRect>> markers) {
    // Markers may hang from other edges than the moved part does, so their places are compared, not their anchored
    // positions; the layout must be current for that.
    CanvasTree::Update();
    const Vec2 origin(home.GetTransform().LocalPosition());
    std::vector<Vec2> offsets;
    for (const Ref<CanvasRect>& marker : markers) {
        if (marker) {
            offsets.emplace_back(Vec2(marker->GetTransform().LocalPosition()) - origin);
        }
    }
    return offsets;
}

Rect Moved(const Rect& box, const CanvasRect& rect, Vec2 offset) {
    const float height = rect.Size().y;
    const float pixelsPerUnit = height > 0.0f ? rect.ScreenRect().height / height : 0.0f;
    return {box.x + offset.x * pixelsPerUnit, box.y + offset.y * pixelsPerUnit, box.width, box.height};
}

Vec2 Choose(Vec2 current, std::span<const Vec2> offsets, const std::function<Rect(Vec2 offset)>& boxAt,
            std::span<const SceneObject* const> mayHide) {
    const std::vector<Rect> places = CanvasQuery::PlacesToKeepClear(mayHide);
    Vec2 best = current;
    float leastHarm = Harm(boxAt(best), places);
    const auto consider = [&](Vec2 offset) {
        if (leastHarm <= 0.0f) {
            return;
        }
        if (const float harm = Harm(boxAt(offset), places); harm < leastHarm) {
            leastHarm = harm;
            best = offset;
        }
    };
    consider(Vec2(0.0f));
    for (const Vec2& offset : offsets) {
        consider(offset);
    }
    return best;
}

} // namespace tolvane::FreePlace
