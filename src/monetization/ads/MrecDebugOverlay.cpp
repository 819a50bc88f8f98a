/*
 * Draws a labelled box for each ad unit at a given screen rectangle, on a canvas of its own that
 * is made at the first Set and kept across scenes. Set and Clear hand over to Box and Remove,
 * which keep the boxes by ad unit in _boxes.
 */
#include "monetization/ads/MrecDebugOverlay.h"

#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasImage.h"
#include "engine/canvas/Label.h"
#include "engine/render/Screen.h"

namespace tolvane {
namespace {

constexpr int SortOrder = 32'000; // over every screen and popup
constexpr float LabelSize = 28.0f;

Canvas& MakeCanvas() {
    SceneObject& object = SceneObject::Create("[MrecDebugOverlay]");
    object.KeepAcrossScenes();
    Canvas& canvas = object.AddComponent<Canvas>();
    canvas.sortOrder = SortOrder;
    // Lets pointer input through to whatever lies beneath the boxes.
    canvas.catchesPointer = false;
    object.AddComponent<MrecDebugOverlay>();
    return canvas;
}

} // namespace

void MrecDebugOverlay::Set(std::string_view adUnitId, const Rect& screenRect) {
    if (adUnitId.empty()) {
        return;
    }
    if (!Exists()) {
        MakeCanvas();
    }
    Instance()->Box(std::string(adUnitId), screenRect);
}

void MrecDebugOverlay::Clear(std::string_view adUnitId) {
    // With no overlay there is nothing to clear, and none is made for it.
    if (const auto overlay = Instance()) {
        overlay->Remove(adUnitId);
    }
}

void MrecDebugOverlay::Box(const std::string& adUnitId, const Rect& screenRect) {
    // A new unit gets an empty Ref here, and its box is built below; later calls just place the
    // existing one again.
    Ref<SceneObject>& box = _boxes[adUnitId];
    if (!box) {
        SceneObject& object = Object().AddChild(adUnitId);
        object.AddComponent<CanvasImage>().color = Color::White.WithAlpha(0.85f);
        SceneObject& text = object.AddChild("Text");
        CanvasRect& textRect = text.AddComponent<CanvasRect>();
        // Anchored to all corners with no extra size, the text fills its box and follows its
        // changes.
        textRect.SetAnchors(Vec2(0.0f), Vec2(1.0f));
        textRect.SetSizeDelta(Vec2(0.0f));
        Label& label = text.AddComponent<Label>();
        label.color = Color::Black;
        label.EditStyle() = {.size = LabelSize, .weight = FontWeight::Bold, .readsTags = false};
        label.SetText("MREC");
        box = object;
    }
    // Canvas units have their origin at the bottom left.
    const float scale = Object().GetComponent<Canvas>()->ScaleFactor();
    const Vec2 screen = Vec2(Screen::Size());
    CanvasRect& rect = box->GetOrAddComponent<CanvasRect>();
    rect.SetAnchors(Vec2(0.0f), Vec2(0.0f));
    rect.SetPivot(Vec2(0.0f));
    // The rectangle is measured in pixels from the top. At a screen height of 1920 and scale 3, a
    // box at (90, 1020) of 900 x 750 has its lower edge at 1920 - 1020 - 750 = 150, so it goes to
    // (30, 50) with a size of 300 x 250.
    rect.SetAnchoredPosition(Vec2(screenRect.x, screen.y - screenRect.y - screenRect.height) / scale);
    rect.SetSizeDelta(screenRect.Size() / scale);
}

void MrecDebugOverlay::Remove(std::string_view adUnitId) {
    if (const auto box = _boxes.find(adUnitId); box != _boxes.end()) {
        // The entry is erased even when its object no longer exists.
        if (box->second) {
            box->second->Destroy();
        }
        _boxes.erase(box);
    }
}

} // namespace tolvane
