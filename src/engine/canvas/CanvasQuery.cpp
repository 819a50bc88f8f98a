#include "engine/canvas/CanvasQuery.h"

#include "engine/canvas/Button.h"
#include "engine/canvas/CanvasTree.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/PointerTargets.h"
#include "engine/core/Strings.h"
#include "engine/render/Screen.h"

#include <algorithm>

namespace tolvane::CanvasQuery {

namespace {

using CanvasTree::Item;
using Items = std::span<const Item>;

constexpr float FaintestVisible = 0.02f;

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

Button* ButtonOf(const Item& item) {
    return dynamic_cast<Button*>(item.rect->GetCompanions().control);
}

bool IsClickable(Items items, const Item& item) {
    const auto center = VisibleCenter(item);
    return center && item.rect->GetCompanions().control->IsUsable() && !IsCovered(items, item, *center);
}

} // namespace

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
    const Items items = CanvasTree::Collect(true);
    for (auto item = items.rbegin(); item != items.rend(); ++item) {
        Button* button = ButtonOf(*item);
        if (button && strings::EqualsIgnoreCase(button->shortcutKey, key) && IsClickable(items, *item)) {
            return button;
        }
    }
    return {};
}

} // namespace tolvane::CanvasQuery
