#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/math/Rect.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane {

class Button;
class Camera;
class CanvasRect;
class SceneObject;

/// What a player would see on the screen canvases, for scripts, tests and messages that must find a free place.
/// Positions are pixels from the bottom left. Visible means active, not faded out, and neither off the screen nor
/// masked away; it may still be covered.
namespace CanvasQuery {

struct Target {
    Ref<SceneObject> object;
    Vec2 center{0.0f};      // of its visible part
    bool isCovered = false; // a press at `center` would go to something else
};

/// In drawing order, without tags; those of world canvases too.
std::vector<std::string> VisibleTexts();

/// The topmost visible object of that name or, failing that, with that caption (in any case); for a caption on a
/// control, the control. One that is not covered is preferred.
std::optional<Target> Find(std::string_view nameOrCaption);

/// The object that catches a pointer there, if any.
Ref<SceneObject> HitAt(Vec2 position);

/// Where the layout fails the player now, one line each: a visible control or text that something else is drawn over,
/// or that the screen's edge or a mask cuts (a scroll area's content excepted, which is cut on purpose), a text
/// drawn too small to read (under `Label::MinimumPixels` an em), and a text in the world that the main camera shows
/// under something that the screen's canvases paint. A control's
/// own parts, ornaments that a group makes neither pressable nor pressed, and what lies under a layer that takes every
/// press over it (a popup's dimmer, a fade) don't count.
std::vector<std::string> LayoutFaults();

/// The boxes of what the screen's canvases paint, but backdrops that fill the screen and ornaments: what a caption in
/// the world gives way to. Kept until the interface changes, as `KeyOwners` is. Valid until the next call.
std::span<const Rect> ScreenCovers();
/// The box that a rectangle of a world canvas takes on the screen as that camera sees it; nothing when it is off the
/// screen or not all of it is in front of the camera.
std::optional<Rect> SeenOnScreen(const CanvasRect& rect, const Camera& camera);

/// The boxes of the visible controls and texts that a press could still reach, outside the branches of `except`: what a
/// passing message must leave readable.
std::vector<Rect> PlacesToKeepClear(std::span<const SceneObject* const> except);

/// The usable buttons that a press at their centre would reach, in drawing order.
std::vector<Ref<Button>> ClickableButtons();
/// The topmost of them with that shortcut key.
Ref<Button> ButtonForKey(std::string_view key);

/// A shortcut key and the button that it would press now.
struct KeyOwner {
    std::string key; // as that button spells it
    Ref<Button> button;
};
/// For every shortcut key of the usable buttons, what `ButtonForKey` would give: for whatever asks about many keys,
/// every frame. Keys that differ only in case are one key. The answer is kept until the interface changes, so that
/// asking again costs no walk of the canvases, only a look at the places of the few rectangles that it depends on.
/// Valid until the next call.
std::span<const KeyOwner> KeyOwners();

} // namespace CanvasQuery
} // namespace tolvane
