#include "engine/canvas/CanvasQuery.h"

#include "engine/canvas/Button.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasTree.h"
#include "engine/canvas/ClipMask.h"
#include "engine/canvas/FadeGroup.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/PointerTargets.h"
#include "engine/canvas/ScrollArea.h"
#include "engine/canvas/TreeField.h"
#include "engine/core/GameStatic.h"
#include "engine/core/Strings.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>

namespace tolvane::CanvasQuery {

namespace {

using CanvasTree::Item;
using Items = std::span<const Item>;

constexpr float FaintestVisible = 0.02f;
constexpr float Slack = 1.0f; // px: edges that meet, give or take rounding, neither overlap nor cut

Items CurrentItems() {
    CanvasTree::Update();
    return CanvasTree::Collect(true);
}

std::optional<Vec2> VisibleCenter(const Item& item) {
    Rect box = item.rect->ScreenRect().Intersection(Rect::FromMinMax(Vec2(0.0f), Screen::Size()));
    box = item.clip.bounds ? box.Intersection(*item.clip.bounds) : box;
    return item.alpha >= FaintestVisible && !box.IsEmpty() ? std::optional(box.Center()) : std::nullopt;
}

const Label* ShownLabel(const Item& item) {
    const auto* label = dynamic_cast<const Label*>(item.rect->GetCompanions().visual);
    const bool isShown =
        label && !label->Text().empty() && item.alpha * label->opacity * label->color.a >= FaintestVisible;
    return isShown ? label : nullptr;
}

bool IsWithin(const CanvasRect* rect, const CanvasRect* ancestor) {
    while (rect && rect != ancestor) {
        rect = rect->ParentRect();
    }
    return rect != nullptr;
}

/// A press reaches an object when it lands on it or in it. One that catches nothing itself is covered only by what is
/// drawn over it, and a control also by another control inside it.
bool IsCovered(Items items, const Item& item, Vec2 point) {
    const CanvasRect* hit = CanvasTree::HitTest(items, point);
    if (item.rect->GetCompanions().control) {
        return !hit || PointerTargets::FindOwner<IPressHandler>(&hit->Object()).Get() != &item.rect->Object();
    }
    const CanvasRect* above = CanvasTree::HitTest(items.subspan(static_cast<std::size_t>(&item - items.data())), point);
    return above && !IsWithin(above, item.rect);
}

const Item& OwnerOfCaption(Items items, const Item& caption) {
    for (const CanvasRect* rect = caption.rect; rect; rect = rect->ParentRect()) {
        if (rect->GetCompanions().control) {
            return *std::ranges::find(items, rect, &Item::rect);
        }
    }
    return caption;
}

/// `match` gives the item that an item stands for, or null.
template <class Match>
std::optional<Target> FindTopmost(Items items, const Match& match) {
    std::optional<Target> covered;
    for (auto item = items.rbegin(); item != items.rend(); ++item) {
        const Item* found = match(*item);
        const auto center = found ? VisibleCenter(*found) : std::nullopt;
        if (!center) {
            continue;
        }
        const Target target{&found->rect->Object(), *center, IsCovered(items, *found, *center)};
        if (!target.isCovered) {
            return target;
        }
        covered = covered.value_or(target);
    }
    return covered;
}

// The layout's faults

Rect ScreenBounds() {
    return Rect::FromMinMax(Vec2(0.0f), Screen::Size());
}

/// Where it can be seen or pressed, however faint it is.
Rect ReachableBox(const Item& item) {
    const Rect box = item.rect->ScreenRect().Intersection(ScreenBounds());
    return item.clip.bounds ? box.Intersection(*item.clip.bounds) : box;
}

std::optional<Rect> VisibleBox(const Item& item) {
    const Rect box = ReachableBox(item);
    return item.alpha >= FaintestVisible && !box.IsEmpty() ? std::optional(box) : std::nullopt;
}

bool Encloses(const Rect& outer, const Rect& inner) {
    const Rect grown = outer.Expanded(Slack);
    return inner.x >= grown.x && inner.y >= grown.y && inner.Max().x <= grown.Max().x && inner.Max().y <= grown.Max().y;
}

/// Paints something that one can see.
bool IsPainted(const Item& item) {
    const CanvasRect::Companions& companions = item.rect->GetCompanions();
    if (dynamic_cast<const Label*>(companions.visual)) {
        return ShownLabel(item) != nullptr;
    }
    const Visual* visual = companions.visual;
    return visual && !(companions.mask && !companions.mask->showsOwnImage) &&
           item.alpha * visual->opacity * visual->color.a >= FaintestVisible;
}

bool CatchesEveryPress(const Item& item) {
    const Visual* visual = item.rect->GetCompanions().visual;
    return item.catchesPointer && visual && visual->catchesPointer;
}

bool IsInsideControl(const CanvasRect& rect) {
    for (const CanvasRect* above = rect.ParentRect(); above; above = above->ParentRect()) {
        if (above->GetCompanions().control) {
            return true;
        }
    }
    return false;
}

bool IsInScrollArea(const CanvasRect& rect) {
    for (const CanvasRect* above = rect.ParentRect(); above; above = above->ParentRect()) {
        if (above->Object().GetComponent<ScrollArea>()) {
            return true;
        }
    }
    return false;
}

/// Under a group that neither takes presses nor lets its controls work: shown for the eye alone, like coins that fly
/// to the counter, and free to pass over anything.
bool IsOrnament(const CanvasRect& rect) {
    for (const CanvasRect* above = &rect; above; above = above->ParentRect()) {
        const FadeGroup* group = above->GetCompanions().group;
        if (group && !group->interactable && !group->catchesPointer) {
            return true;
        }
    }
    return false;
}

bool IsSameBranch(const CanvasRect* one, const CanvasRect* other) {
    return IsWithin(one, other) || IsWithin(other, one);
}

/// A control, or a text that is no control's caption: the things a player reads or presses. A control is one piece
/// with what it holds, a text with the rest of the panel it lies on, as a number and its unit do.
struct Watched {
    std::size_t index = 0;
    Rect box;
    const CanvasRect* piece = nullptr;
};

const CanvasRect* PieceOf(Items items, const Item& item) {
    if (item.rect->GetCompanions().control) {
        return item.rect;
    }
    for (const CanvasRect* above = item.rect->ParentRect(); above; above = above->ParentRect()) {
        const auto found = std::ranges::find(items, above, &Item::rect);
        if (found != items.end() && IsPainted(*found)) {
            return Encloses(ReachableBox(*found), ScreenBounds().Expanded(-Slack)) ? item.rect : above;
        }
    }
    return item.rect;
}

/// The watched items that no layer above takes every press over.
std::vector<Watched> WatchedItems(Items items) {
    // Few items take every press, and each is asked about by every watched item below it: their boxes are found once.
    struct Catcher {
        std::size_t index;
        Rect box;
    };
    std::vector<Catcher> catchers;
    for (std::size_t index = 0; index < items.size(); ++index) {
        if (CatchesEveryPress(items[index])) {
            catchers.push_back({index, ReachableBox(items[index])});
        }
    }
    std::vector<Watched> watched;
    for (std::size_t index = 0; index < items.size(); ++index) {
        const Item& item = items[index];
        const bool isWatched = item.rect->GetCompanions().control || (ShownLabel(item) && !IsInsideControl(*item.rect));
        const auto box = isWatched ? VisibleBox(item) : std::nullopt;
        // A control that takes the whole screen is a backdrop, as a popup's dimmer that closes it: it is there to be
        // covered.
        if (!box || Encloses(*box, ScreenBounds().Expanded(-Slack))) {
            continue;
        }
        const auto above = std::ranges::upper_bound(catchers, index, {}, &Catcher::index);
        const bool isSetAside = std::any_of(above, catchers.end(), [&](const Catcher& catcher) {
            return Encloses(catcher.box, *box) && !IsSameBranch(items[catcher.index].rect, item.rect);
        });
        if (!isSetAside) {
            watched.push_back({index, *box, PieceOf(items, item)});
        }
    }
    return watched;
}

std::string Describe(const CanvasRect& rect) {
    const CanvasRect* parent = rect.ParentRect();
    return parent ? parent->Object().Name() + "/" + rect.Object().Name() : rect.Object().Name();
}

std::optional<std::string> CoverOf(Items items, const Watched& watched) {
    const Item& item = items[watched.index];
    const Rect inner = watched.box.Expanded(-Slack);
    for (const Item& above : items.subspan(watched.index + 1)) {
        const auto box = IsPainted(above) && !IsOrnament(*above.rect) ? VisibleBox(above) : std::nullopt;
        if (box && box->Overlaps(inner) && !IsSameBranch(above.rect, watched.piece)) {
            return Describe(*item.rect) + " is covered by " + Describe(*above.rect);
        }
    }
    return std::nullopt;
}

std::optional<std::string> CutOf(const Item& item) {
    const Rect whole = item.rect->ScreenRect();
    if (!Encloses(ScreenBounds(), whole)) {
        return Describe(*item.rect) + " is cut by the screen's edge";
    }
    if (item.clip.bounds && !IsInScrollArea(*item.rect) && !Encloses(*item.clip.bounds, whole)) {
        return Describe(*item.rect) + " is cut by its mask";
    }
    return std::nullopt;
}

/// Something painted on the screen that a caption in the world must not be read under: anything but an ornament and a
/// backdrop of the whole screen, as a popup's dimmer, over which the world is meant to show.
std::optional<Rect> CoverBox(const Item& item) {
    const auto box = IsPainted(item) && !IsOrnament(*item.rect) ? VisibleBox(item) : std::nullopt;
    return box && !Encloses(*box, ScreenBounds().Expanded(-Slack)) ? box : std::nullopt;
}

/// On a world canvas that floats over the world, not lettering on a surface.
bool IsCaption(const CanvasRect& rect) {
    const Canvas* outermost = nullptr;
    for (const CanvasRect* above = &rect; above; above = above->ParentRect()) {
        outermost = above->GetCompanions().canvas ? above->GetCompanions().canvas : outermost;
    }
    return outermost && outermost->givesWayToScreen;
}

/// The captions in the world that something of the screen's stands over.
void AddWorldTextsUnderScreen(Items screenItems, std::vector<std::string>& faults) {
    const Camera* camera = Camera::Main();
    if (!camera) {
        return;
    }
    std::vector<std::pair<Rect, std::string>> covers;
    for (const Item& item : screenItems) {
        if (const auto box = CoverBox(item)) {
            covers.emplace_back(box->Expanded(-Slack), Describe(*item.rect));
        }
    }
    // The screen's items are no longer valid from here on.
    for (const Item& item : CanvasTree::Collect(false)) {
        const auto seen = ShownLabel(item) && IsCaption(*item.rect) ? SeenOnScreen(*item.rect, *camera) : std::nullopt;
        if (!seen) {
            continue;
        }
        for (const auto& [cover, name] : covers) {
            if (cover.Overlaps(*seen)) {
                faults.push_back(Describe(*item.rect) + " in the world is drawn under " + name);
                break;
            }
        }
    }
}

/// A shown text whose smallest letters come to less than a readable size on the screen: one that its box squeezes, or
/// one set smaller by its tags.
std::optional<std::string> SmallTextOf(const Item& item) {
    const Label* label = ShownLabel(item);
    const float height = item.rect->Size().y;
    if (!label || height <= 0.0f || !VisibleBox(item)) {
        return std::nullopt;
    }
    const float pixelsAUnit = item.rect->ScreenRect().height / height;
    float smallest = math::Infinity;
    for (const TextLayout::Glyph& glyph : label->Layout().Glyphs()) {
        smallest = std::min(smallest, glyph.size * pixelsAUnit);
    }
    if (smallest >= Label::MinimumPixels - 0.01f) {
        return std::nullopt;
    }
    return fmt::format("{} is drawn at {:.1f} pixels an em, too small to read", Describe(*item.rect), smallest);
}

Button* ButtonOf(const Item& item) {
    return dynamic_cast<Button*>(item.rect->GetCompanions().control);
}

bool IsClickable(Items items, const Item& item) {
    const auto center = VisibleCenter(item);
    return center && item.rect->GetCompanions().control->IsUsable() && !IsCovered(items, item, *center);
}

// The owners of the keys, kept

/// Where a rectangle lay when an answer was worked out from it.
struct Placed {
    const CanvasRect* rect = nullptr; // live then: before it can go, its disabling is counted
    std::uint32_t version = 0;        // of its Transform
    Rect local;
};

struct KeptOwners {
    std::uint64_t changes = ~std::uint64_t{0}; // `TreeChanges::Count` when it was worked out
    double realTime = 0.0;
    IVec2 screen{-1};
    std::int64_t askedInFrame = -1; // by `KeyOwners`
    std::vector<Placed> placed; // the rectangles whose places the answer read: masks, controls, what catches pointers
    std::vector<KeyOwner> owners;
};

GameStatic<KeptOwners> keptOwners;

bool IsInPlace(const Placed& placed) {
    return placed.rect->GetTransform().Version() == placed.version && placed.rect->LocalRect() == placed.local;
}

bool IsCurrent(const KeptOwners& kept) {
    return kept.changes == TreeChanges::Count() && TreeChanges::HadSettledBy(kept.realTime) &&
           kept.screen == Screen::Size() && std::ranges::all_of(kept.placed, IsInPlace);
}

bool IsPlaceRead(const Item& item) {
    const CanvasRect::Companions& companions = item.rect->GetCompanions();
    return companions.mask || companions.control ||
           (item.catchesPointer && companions.visual && companions.visual->catchesPointer);
}

void WorkOutOwners(KeptOwners& kept) {
    kept.changes = TreeChanges::Count();
    kept.realTime = Time::Real();
    kept.screen = Screen::Size();
    kept.placed.clear();
    kept.owners.clear();
    const Items items = CanvasTree::Collect(true);
    for (const Item& item : items) {
        if (IsPlaceRead(item)) {
            kept.placed.push_back({item.rect, item.rect->GetTransform().Version(), item.rect->LocalRect()});
        }
    }
    for (auto item = items.rbegin(); item != items.rend(); ++item) {
        Button* button = ButtonOf(*item);
        if (!button || button->ShortcutKey().empty()) {
            continue;
        }
        const bool isOwned = std::ranges::any_of(kept.owners, [&](const KeyOwner& owner) {
            return strings::EqualsIgnoreCase(owner.key, button->ShortcutKey());
        });
        if (!isOwned && IsClickable(items, *item)) {
            kept.owners.push_back({button->ShortcutKey(), button});
        }
    }
}

KeptOwners& CurrentOwners() {
    KeptOwners& kept = *keptOwners;
    if (!IsCurrent(kept)) {
        WorkOutOwners(kept);
    }
    return kept;
}

// What stands over the world's canvases, kept

struct KeptCovers {
    std::uint64_t changes = ~std::uint64_t{0};
    double realTime = 0.0;
    IVec2 screen{-1};
    std::vector<Placed> placed; // the rectangles whose boxes were taken
    std::vector<Rect> boxes;
};

GameStatic<KeptCovers> keptCovers;

} // namespace

std::span<const Rect> ScreenCovers() {
    KeptCovers& kept = *keptCovers;
    if (kept.changes == TreeChanges::Count() && TreeChanges::HadSettledBy(kept.realTime) &&
        kept.screen == Screen::Size() && std::ranges::all_of(kept.placed, IsInPlace)) {
        return kept.boxes;
    }
    kept.changes = TreeChanges::Count();
    kept.realTime = Time::Real();
    kept.screen = Screen::Size();
    kept.placed.clear();
    kept.boxes.clear();
    for (const Item& item : CanvasTree::Collect(true)) {
        if (const auto box = CoverBox(item)) {
            kept.placed.push_back({item.rect, item.rect->GetTransform().Version(), item.rect->LocalRect()});
            kept.boxes.push_back(box->Expanded(-Slack));
        }
    }
    return kept.boxes;
}

std::optional<Rect> SeenOnScreen(const CanvasRect& rect, const Camera& camera) {
    Vec2 low(math::Infinity);
    Vec2 high(-math::Infinity);
    for (const Vec3& corner : rect.WorldCorners()) {
        const Vec3 seen = camera.WorldToScreen(corner);
        if (seen.z < camera.nearClip) {
            return std::nullopt;
        }
        low = glm::min(low, Vec2(seen));
        high = glm::max(high, Vec2(seen));
    }
    const Rect box = Rect::FromMinMax(low, high).Intersection(ScreenBounds());
    return box.IsEmpty() ? std::nullopt : std::optional(box);
}

std::vector<std::string> VisibleTexts() {
    std::vector<std::string> texts;
    CanvasTree::Update();
    for (const bool onScreen : {false, true}) {
        for (const Item& item : CanvasTree::Collect(onScreen)) {
            if (const Label* label = ShownLabel(item); label && (!onScreen || VisibleCenter(item))) {
                texts.push_back(label->PlainText());
            }
        }
    }
    return texts;
}

std::optional<Target> Find(std::string_view nameOrCaption) {
    const Items items = CurrentItems();
    const auto byName = FindTopmost(
        items, [&](const Item& item) { return item.rect->Object().Name() == nameOrCaption ? &item : nullptr; });
    return byName ? byName : FindTopmost(items, [&](const Item& item) {
        const Label* label = ShownLabel(item);
        return label && strings::EqualsIgnoreCase(label->PlainText(), nameOrCaption) ? &OwnerOfCaption(items, item)
                                                                                     : nullptr;
    });
}

Ref<SceneObject> HitAt(Vec2 position) {
    const CanvasRect* hit = CanvasTree::HitTest(CanvasTree::Collect(true), position);
    return hit ? Ref<SceneObject>(&hit->Object()) : Ref<SceneObject>();
}

std::vector<std::string> LayoutFaults() {
    std::vector<std::string> faults;
    const Items items = CurrentItems();
    for (const Watched& watched : WatchedItems(items)) {
        for (const auto& fault : {CoverOf(items, watched), CutOf(items[watched.index])}) {
            if (fault) {
                faults.push_back(*fault);
            }
        }
    }
    for (const Item& item : items) {
        if (auto fault = SmallTextOf(item)) {
            faults.push_back(std::move(*fault));
        }
    }
    AddWorldTextsUnderScreen(items, faults);
    return faults;
}

std::vector<Rect> PlacesToKeepClear(std::span<const SceneObject* const> except) {
    std::vector<Rect> places;
    const Items items = CurrentItems();
    for (const Watched& watched : WatchedItems(items)) {
        bool isExcepted = false;
        for (const SceneObject* object = &items[watched.index].rect->Object(); object; object = object->Parent()) {
            isExcepted |= std::ranges::find(except, object) != except.end();
        }
        if (!isExcepted) {
            places.push_back(watched.box);
        }
    }
    return places;
}

std::vector<Ref<Button>> ClickableButtons() {
    std::vector<Ref<Button>> buttons;
    const Items items = CurrentItems();
    for (const Item& item : items) {
        if (Button* button = ButtonOf(item); button && IsClickable(items, item)) {
            buttons.emplace_back(button);
        }
    }
    return buttons;
}

Ref<Button> ButtonForKey(std::string_view key) {
    const std::vector<KeyOwner>& owners = CurrentOwners().owners;
    const auto found =
        std::ranges::find_if(owners, [&](const KeyOwner& owner) { return strings::EqualsIgnoreCase(owner.key, key); });
    return found != owners.end() ? found->button : Ref<Button>();
}

std::span<const KeyOwner> KeyOwners() {
    // Every badge asks, one after the other, and what they show may lag a change made between them by a frame.
    KeptOwners& kept = *keptOwners;
    if (kept.askedInFrame == Time::FrameCount()) {
        return kept.owners;
    }
    kept.askedInFrame = Time::FrameCount();
    return CurrentOwners().owners;
}

} // namespace tolvane::CanvasQuery
