#include "engine/canvas/CanvasTree.h"

#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasInput.h"
#include "engine/canvas/CanvasQuery.h"
#include "engine/canvas/ClipMask.h"
#include "engine/canvas/Control.h"
#include "engine/canvas/FadeGroup.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/Painter.h"
#include "engine/canvas/TreeField.h"
#include "engine/core/GameStatic.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/System.h"

#include <algorithm>
#include <iterator>

namespace tolvane::CanvasTree {

namespace {

struct State {
    std::vector<Canvas*> canvases;
    std::vector<Item> items;
    std::vector<Item> sorted;    // where Collect orders them
    std::vector<int> sortOrders; // the distinct ones among them
    std::vector<std::pair<float, Canvas*>> byDistance;
    std::vector<Ref<Control>> controls;
    std::uint64_t collections = 0;
    std::uint64_t visits = 0;
    std::uint64_t changesWalked = ~std::uint64_t{0}; // the tree's change count when every branch was last walked
};

GameStatic<State> state;

/// How long a world canvas takes to fade out under the screen's canvases, or back in.
constexpr float GiveWaySeconds = 0.15f;

class CanvasSystem final : public System {
    void Run(Phase phase) override {
        if (phase == Phase::Pointers) {
            CanvasInput::Dispatch();
        } else if (phase == Phase::Layout) {
            Update();
            GiveWayToScreen();
        }
    }
};

/// A hidden view may leave its content active; it should cost nothing all the same.
bool IsDormant(const CanvasRect& rect) {
    const CanvasRect::Companions& companions = rect.GetCompanions();
    const FadeGroup* group = companions.group;
    return companions.hasDisabledCanvas || (group && group->alpha <= 0.0f && !group->catchesPointer);
}

template <class Visitor>
void ForEachLiveChild(CanvasRect& rect, const Visitor& visit) {
    for (CanvasRect* child : rect.Children()) {
        if (child->Object().IsActive() && !IsDormant(*child)) {
            visit(*child);
        }
    }
}

/// What a walk must reach: every branch, or only the marked ones; and whether the screen's scale has changed.
struct Walk {
    bool isWhole = false;
    bool rescaled = false;
};

/// Tells whether a layout in this branch is out of date. Once the screen's scale has changed, the texts that it would
/// show too small are set again larger, or back at their own size, and their layouts made again. A branch without a
/// mark has nothing to catch up with: its layouts are current, nothing in it moved, and its controls show their state.
bool Refresh(CanvasRect& rect, const Walk& walk) {
    ++state->visits;
    rect.TakeMark();
    rect.RefreshIfMoved();
    if (Control* control = rect.GetCompanions().control) {
        state->controls.emplace_back(control);
    }
    if (walk.rescaled) {
        if (Label* label = dynamic_cast<Label*>(rect.GetCompanions().visual)) {
            label->FollowScreenScale();
        }
    }
    bool isStale = false;
    ForEachLiveChild(rect, [&isStale, &walk](CanvasRect& child) {
        if (walk.isWhole || child.IsMarked()) {
            isStale |= Refresh(child, walk);
        } else {
            child.SetStaleLayoutBelow(false);
        }
    });
    rect.SetStaleLayoutBelow(isStale || rect.NeedsLayout());
    return rect.HasStaleLayoutBelow();
}

void UpdateStaleLayouts(CanvasRect& rect) {
    rect.SetStaleLayoutBelow(false);
    if (rect.NeedsLayout()) {
        rect.UpdateLayout();
    } else {
        // A layout made before may have put one out of date that the walk found current: that one is marked.
        ForEachLiveChild(rect, [](CanvasRect& child) {
            if (child.HasStaleLayoutBelow() || child.IsMarked()) {
                UpdateStaleLayouts(child);
            }
        });
    }
}

void ApplyControlLook(Item& item, const Control::Look& look) {
    item.alpha *= look.opacity;
    if (look.scale != 1.0f) {
        const Vec3 center = item.rect->GetTransform().TransformPoint({item.rect->LocalRect().Center(), 0.0f});
        item.zoomOffset += center * item.zoom * (1.0f - look.scale);
        item.zoom *= look.scale;
    }
}

void ApplyMask(Item& item, const ClipMask& mask) {
    const Rect resting = item.rect->ScreenRect();
    const Rect box = Rect::FromCenter(resting.Center() * item.zoom + Vec2(item.zoomOffset), resting.Size() * item.zoom);
    item.clip.bounds = item.clip.bounds ? item.clip.bounds->Intersection(box) : box;
    if (mask.cornerRadius > 0.0f && !box.IsEmpty()) {
        const float pixelsPerUnit = box.width / item.rect->Size().x;
        item.clip.roundedBox = box;
        item.clip.cornerRadius = std::min({mask.cornerRadius * pixelsPerUnit, box.width * 0.5f, box.height * 0.5f});
    }
}

void Gather(CanvasRect& rect, Item item, bool onScreen) {
    const CanvasRect::Companions& companions = rect.GetCompanions();
    item.rect = &rect;
    item.sequence = static_cast<int>(state->items.size());
    if (const Canvas* canvas = companions.canvas) {
        item.sortOrder = canvas->overrideSorting ? canvas->sortOrder.Get() : item.sortOrder;
        item.catchesPointer &= canvas->catchesPointer;
    }
    if (const FadeGroup* group = companions.group) {
        item.alpha *= math::Clamp01(group->alpha);
        item.catchesPointer &= group->catchesPointer;
    }
    if (companions.control) {
        ApplyControlLook(item, companions.control->CurrentLook());
    }
    state->items.push_back(item);

    if (companions.mask && onScreen) {
        ApplyMask(item, *companions.mask);
    }
    ForEachLiveChild(rect, [&](CanvasRect& child) { Gather(child, item, onScreen); });
}

bool IsLiveRoot(const Canvas& canvas, Canvas::Space space) {
    return canvas.space == space && canvas.IsOutermost() && !IsDormant(canvas.GetRect());
}

bool IsInside(const CanvasMesh::Clip& clip, Vec2 point) {
    if (clip.bounds && !clip.bounds->Contains(point)) {
        return false;
    }
    const Vec2 corner = glm::abs(point - clip.roundedBox.Center()) - clip.roundedBox.Size() * 0.5f + clip.cornerRadius;
    return clip.cornerRadius <= 0.0f || glm::length(glm::max(corner, 0.0f)) <= clip.cornerRadius;
}

/// A visual's colour, lightened or darkened when it is the face of the control on it or above it.
Color ShownColor(const CanvasRect& rect, const Visual& visual) {
    const CanvasRect* owner = &rect;
    while (owner && !owner->GetCompanions().control) {
        owner = owner->ParentRect();
    }
    const Control* control = owner ? owner->GetCompanions().control : nullptr;
    if (!control || control->targetGraphic.Get() != &visual) {
        return visual.color;
    }
    const float light = control->CurrentLook().light;
    const Color extreme = light > 0.0f ? Color::White : Color::Black;
    return math::Lerp(visual.color, extreme.WithAlpha(visual.color.a), std::abs(light));
}

void Paint(std::span<const Item> items, CanvasMesh& mesh, GlyphAtlas& atlas) {
    for (const Item& item : items) {
        const CanvasRect::Companions& companions = item.rect->GetCompanions();
        const Visual* visual = companions.visual;
        if (!visual || (companions.mask && !companions.mask->showsOwnImage)) {
            continue;
        }
        const float alpha = item.alpha * visual->opacity;
        if (alpha * visual->color.a <= 0.0f) {
            continue;
        }
        const Mat4 zoom = math::Compose(item.zoomOffset, math::Identity, Vec3(item.zoom));
        Painter painter(mesh, atlas, zoom * item.rect->GetTransform().Matrix(), alpha, item.clip);
        visual->Draw(painter, ShownColor(*item.rect, *visual));
    }
}

/// Items come in the order of the walk, so ordering them by (`sortOrder`, `sequence`) keeps that order within each sort
/// order. There are only a few sort orders, and this runs every frame: no general sort, and no new memory.
void SortByOrder() {
    std::vector<int>& orders = state->sortOrders;
    orders.clear();
    for (const Item& item : state->items) {
        if (std::ranges::find(orders, item.sortOrder) == orders.end()) {
            orders.push_back(item.sortOrder);
        }
    }
    std::ranges::sort(orders);
    std::vector<Item>& sorted = state->sorted;
    sorted.clear();
    for (const int order : orders) {
        std::ranges::copy_if(state->items, std::back_inserter(sorted),
                             [order](const Item& item) { return item.sortOrder == order; });
    }
    std::swap(state->items, sorted);
}

} // namespace

void Add(Canvas& canvas) {
    System::Get<CanvasSystem>();
    state->canvases.push_back(&canvas);
}

void Remove(Canvas& canvas) {
    std::erase(state->canvases, &canvas);
}

void Update() {
    // What enables, disables, reparents or reorders anything, or changes what is seen, has every branch walked: a
    // branch that comes back into the walk may have missed the marks made while it was out of it.
    const bool isWhole = TreeChanges::Count() != state->changesWalked;
    state->changesWalked = TreeChanges::Count();
    for (Canvas* canvas : state->canvases) {
        if (IsLiveRoot(*canvas, canvas->space)) {
            const bool rescaled = canvas->FitScreen();
            CanvasRect& root = canvas->GetRect();
            if ((isWhole || rescaled || root.IsMarked()) && Refresh(root, {isWhole || rescaled, rescaled})) {
                UpdateStaleLayouts(root);
            }
        }
    }
    // Only now, since a listener to a control's state may rearrange the tree.
    while (!state->controls.empty()) {
        const Ref<Control> control = state->controls.back();
        state->controls.pop_back();
        if (control) {
            control->RefreshState();
        }
    }
}

std::span<const Item> Collect(bool onScreen) {
    ++state->collections;
    state->items.clear();
    for (Canvas* canvas : state->canvases) {
        if (IsLiveRoot(*canvas, onScreen ? Canvas::Space::Screen : Canvas::Space::World)) {
            Item root;
            root.sortOrder = canvas->sortOrder;
            root.alpha = onScreen ? 1.0f : math::Clamp01(canvas->clearOfScreen);
            Gather(canvas->GetRect(), root, onScreen);
        }
    }
    if (!std::ranges::is_sorted(state->items, {}, &Item::sortOrder)) {
        SortByOrder();
    }
    return state->items;
}

void GiveWayToScreen() {
    const Camera* camera = Camera::Main();
    const float step = Time::UnscaledDelta() / GiveWaySeconds;
    std::span<const Rect> covers;
    bool isCoverKnown = false;
    for (Canvas* canvas : state->canvases) {
        if (!canvas->givesWayToScreen || !IsLiveRoot(*canvas, Canvas::Space::World)) {
            canvas->clearOfScreen = 1.0f;
            continue;
        }
        bool isUnder = false;
        if (camera) {
            if (const std::optional<Rect> seen = CanvasQuery::SeenOnScreen(canvas->GetRect(), *camera)) {
                // Asked only while a world canvas is on the screen, and kept until the screen's canvases change.
                covers = std::exchange(isCoverKnown, true) ? covers : CanvasQuery::ScreenCovers();
                isUnder = std::ranges::any_of(covers, [&](const Rect& cover) { return cover.Overlaps(*seen); });
            }
        }
        const float goal = isUnder ? 0.0f : 1.0f;
        canvas->clearOfScreen = canvas->clearOfScreen < goal ? std::min(goal, canvas->clearOfScreen + step)
                                                             : std::max(goal, canvas->clearOfScreen - step);
    }
}

std::uint64_t Collections() {
    return state->collections;
}

std::uint64_t LayoutVisits() {
    return state->visits;
}

CanvasRect* HitTest(std::span<const Item> items, Vec2 screenPoint) {
    for (auto item = items.rbegin(); item != items.rend(); ++item) {
        const Visual* visual = item->rect->GetCompanions().visual;
        if (item->catchesPointer && visual && visual->catchesPointer && IsInside(item->clip, screenPoint) &&
            item->rect->ScreenRect().Contains(screenPoint) &&
            item->rect->LocalRect().Contains(item->rect->ScreenToLocal(screenPoint))) {
            return item->rect;
        }
    }
    return nullptr;
}

void PaintScreen(CanvasMesh& mesh, GlyphAtlas& atlas) {
    mesh.Clear();
    Paint(Collect(true), mesh, atlas);
}

void PaintWorld(CanvasMesh& mesh, GlyphAtlas& atlas, const Vec3& eye, float farClip, std::uint32_t layerMask) {
    mesh.Clear();
    state->byDistance.clear();
    for (Canvas* canvas : state->canvases) {
        const float distance = glm::distance(canvas->GetTransform().Position(), eye);
        const bool isOnSeenLayer = (layerMask >> canvas->Object().Layer() & 1) != 0;
        const float reach = canvas->drawDistance > 0.0f ? std::min(canvas->drawDistance, farClip) : farClip;
        if (distance < reach && isOnSeenLayer && IsLiveRoot(*canvas, Canvas::Space::World)) {
            state->byDistance.emplace_back(distance, canvas);
        }
    }
    // The canvases don't hide each other by depth, so the order alone decides which is read over which.
    std::ranges::sort(state->byDistance, [](const auto& one, const auto& other) {
        return std::pair(one.second->sortOrder, -one.first) < std::pair(other.second->sortOrder, -other.first);
    });
    for (const auto& [distance, canvas] : state->byDistance) {
        state->items.clear();
        Item root;
        root.alpha = math::Clamp01(canvas->clearOfScreen);
        Gather(canvas->GetRect(), root, false);
        Paint(state->items, mesh, atlas);
    }
}

} // namespace tolvane::CanvasTree
