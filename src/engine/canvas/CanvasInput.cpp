/*
 * Turns the frame's pointer events and keystrokes into calls on the components of the canvases.
 * Each event goes to the track with its id, which finds what lies under the pointer before it
 * drags, releases or presses. After the pointers, shortcut keys press their buttons through the
 * same press handlers. The tracks, the held keys and the selected control live in one game state
 * between frames.
 */
#include "engine/canvas/CanvasInput.h"

#include "engine/canvas/Button.h"
#include "engine/canvas/CanvasQuery.h"
#include "engine/canvas/PointerTargets.h"
#include "engine/core/GameStatic.h"
#include "engine/input/Input.h"

#include <algorithm>
#include <utility>

namespace tolvane::CanvasInput {

namespace {

using PointerTargets::FindOwner;
using PointerTargets::Send;

constexpr float DragThreshold = 10.0f; // px
constexpr int KeyPointerId = -2;

/// One pointer, from when it first appears until its finger is lifted.
class Track {
public:
    explicit Track(const PointerEvent& first) : _pointer{.id = first.id, .position = first.position} {}

    int Id() const { return _pointer.id; }
    // The mouse hovers without being pressed, so its track stays; a finger's ends with its press.
    bool IsGone() const { return _pointer.id != Pointer::MouseId && !_isDown; }

    void Handle(const PointerEvent& event) {
        // Must come before the position is overwritten, or the delta would be zero.
        _pointer.delta = event.position - _pointer.position;
        _pointer.position = event.position;
        // Comes first because the release compares the hit with the pressed object, and a press
        // looks for its handlers from it.
        Hover();
        Drag();
        // A second Down without an Up between them also ends the old press here, but without a
        // click.
        if (event.phase != PointerPhase::Move && _isDown) {
            Release(event.phase == PointerPhase::Up);
        }
        if (event.phase == PointerPhase::Down) {
            Press();
        }
        if (IsGone()) {
            // A lifted finger is over nothing, so what it hovered gets its exit before the track
            // is erased.
            MoveOnto({});
        }
    }

    /// Also for a pointer at rest, since the canvas may change under it.
    void Hover() { MoveOnto(CanvasQuery::HitAt(_pointer.position)); }

    void Wheel(Vec2 notches) {
        _pointer.scroll = notches;
        Tell(FindOwner<IWheelHandler>(_hit), &IWheelHandler::OnWheel);
        _pointer.scroll = Vec2(0.0f);
    }

private:
    template <class Handler>
    void Tell(const Ref<SceneObject>& object, void (Handler::*method)(const CanvasPointer&)) const {
        Send<Handler>(object, [&](Handler& handler) { (handler.*method)(_pointer); });
    }

    void MoveOnto(const Ref<SceneObject>& hit) {
        _hit = hit;
        std::swap(_hovered, _wasHovered);
        _hovered.clear();
        for (Ref<SceneObject> object = hit; object; object = object->Parent()) {
            _hovered.push_back(object);
        }
        const auto tellOthers = [this](const auto& objects, const auto& except, auto method) {
            for (const Ref<SceneObject>& object : objects) {
                if (std::ranges::find(except, object) == except.end()) {
                    Tell(object, method);
                }
            }
        };
        // Ancestors common to both hits hear nothing: going from one button to its sibling in a
        // panel tells the first of an exit and the second of an enter, but not the panel.
        tellOthers(_wasHovered, _hovered, &IHoverHandler::OnPointerExit);
        tellOthers(_hovered, _wasHovered, &IHoverHandler::OnPointerEnter);
    }

    void Press() {
        _isDown = true;
        _pointer.pressPosition = _pointer.position;
        _pressed = FindOwner<IPressHandler>(_hit);
        _dragged = FindOwner<IDragHandler>(_hit);
        // A press on anything but the selected control's object, or on nothing, clears the
        // selection before the new object hears of its press.
        if (const Ref<Control> selected = SelectedControl(); selected && &selected->Object() != _pressed.Get()) {
            Send<Control>(selected->Object(), [](Control&) { SetSelectedControl({}); });
        }
        Tell(_pressed, &IPressHandler::OnPointerDown);
        Tell(_dragged, &IDragHandler::OnInitializePotentialDrag);
    }

    void Drag() {
        if (!_dragged || _pointer.delta == Vec2(0.0f)) {
            return;
        }
        if (!_isDragging) {
            // Only a drag that would cost another object its click has to prove that it is one.
            const Vec2 travel = _pointer.position - _pointer.pressPosition;
            // With a button inside a scrolling area, 6 pixels of travel leave the button its
            // press, while 12 start the drag. An object that takes both press and drag starts at
            // the first movement.
            if (_dragged != _pressed && glm::length(travel) < DragThreshold) {
                return;
            }
            _isDragging = true;
            // The first drag events carry the whole way since the press, so the pixels spent below
            // the threshold are not lost.
            _pointer.delta = travel;
            Tell(_dragged, &IDragHandler::OnBeginDrag);
            if (_dragged != _pressed) {
                // Emptying `_pressed` here keeps the later release from sending this object a
                // second up or a click.
                Tell(std::exchange(_pressed, {}), &IPressHandler::OnPointerUp);
            }
        }
        Tell(_dragged, &IDragHandler::OnDrag);
    }

    void Release(bool mayClick) {
        _isDown = false;
        const Ref<SceneObject> pressed = std::exchange(_pressed, {});
        const Ref<SceneObject> dragged = std::exchange(_dragged, {});
        Tell(pressed, &IPressHandler::OnPointerUp);
        // An object that took both press and drag still gets its click after dragging, if the
        // pointer is released over it. The click comes before the end of the drag.
        if (mayClick && pressed == FindOwner<IPressHandler>(_hit)) {
            Tell(pressed, &IPressHandler::OnPointerClick);
        }
        if (std::exchange(_isDragging, false)) {
            Tell(dragged, &IDragHandler::OnEndDrag);
        }
    }

    CanvasPointer _pointer;
    Ref<SceneObject> _hit;
    Ref<SceneObject> _pressed;
    Ref<SceneObject> _dragged;
    std::vector<Ref<SceneObject>> _hovered; // the hit and its ancestors
    std::vector<Ref<SceneObject>> _wasHovered;
    bool _isDown = false;
    bool _isDragging = false;
};

// Keeps the key as it was at the press, so that the up still follows that key if the button's
// shortcut is changed meanwhile.
struct HeldKey {
    std::string key;
    Ref<SceneObject> button;
};

struct State {
    std::vector<Track> tracks;
    std::vector<HeldKey> heldKeys;
    Ref<Control> selected;
};

GameStatic<State> state;

void DispatchPointers() {
    std::vector<Track>& tracks = state->tracks;
    for (const PointerEvent& event : Input::PointerEvents()) {
        // A new track starts at the event's own position, so its first delta is zero.
        const auto known = std::ranges::find(tracks, event.id, &Track::Id);
        (known != tracks.end() ? *known : tracks.emplace_back(event)).Handle(event);
        // Done after every event, so that an id used again within the frame gets a fresh track.
        std::erase_if(tracks, std::mem_fn(&Track::IsGone));
    }
    for (Track& track : tracks) {
        track.Hover();
        if (track.Id() == Pointer::MouseId && Input::Scroll() != Vec2(0.0f)) {
            track.Wheel(Input::Scroll());
        }
    }
}

void PressByKey(const Ref<SceneObject>& button, void (IPressHandler::*method)(const CanvasPointer&)) {
    Send<IPressHandler>(button, [method](IPressHandler& handler) { (handler.*method)({.id = KeyPointerId}); });
}

void DispatchShortcuts() {
    std::vector<HeldKey>& held = state->heldKeys;
    // Runs before the check for a captured keyboard, so that a button already held gets its up
    // even while text is typed. A key released and pressed again in one frame is let go here first
    // and can then press anew below.
    std::erase_if(held, [](const HeldKey& entry) {
        const bool isReleased = !Input::IsKeyDown(entry.key) || Input::WasKeyReleased(entry.key);
        if (isReleased) {
            PressByKey(entry.button, &IPressHandler::OnPointerUp);
        }
        return isReleased;
    });
    if (Input::IsKeyboardCaptured()) {
        return;
    }
    for (const Keystroke& stroke : Input::Keystrokes()) {
        if (stroke.key.empty() || !Input::WasKeyPressed(stroke.key)) {
            continue;
        }
        const Ref<Button> button = CanvasQuery::ButtonForKey(stroke.key);
        // A key that is still held does not press again, so each down is matched by one up.
        if (button && std::ranges::find(held, button->ShortcutKey(), &HeldKey::key) == held.end()) {
            held.push_back({button->ShortcutKey(), &button->Object()});
            PressByKey(held.back().button, &IPressHandler::OnPointerDown);
            // Unlike a pointer's, a key's click comes at once with the down; the up follows when
            // the key is released.
            PressByKey(held.back().button, &IPressHandler::OnPointerClick);
        }
    }
}

} // namespace

bool IsPointerOverUi(int pointerId) {
    const auto touches = Input::Touches();
    const auto touch = std::ranges::find(touches, pointerId, &Pointer::id);
    // An id that is neither a current touch nor the mouse is over nothing.
    if (touch == touches.end() && pointerId != Pointer::MouseId) {
        return false;
    }
    return static_cast<bool>(CanvasQuery::HitAt(touch != touches.end() ? touch->position : Input::Mouse().position));
}

Ref<Control> SelectedControl() {
    return state->selected;
}

void SetSelectedControl(Ref<Control> control) {
    if (control == state->selected) {
        return;
    }
    if (const Ref<Control> previous = std::exchange(state->selected, control)) {
        previous->OnDeselect();
    }
    // OnDeselect may itself have selected something else; then this control is no longer the
    // selected one and must not be told that it is.
    if (control && control == state->selected) {
        control->OnSelect();
    }
}

void Dispatch() {
    // Pointers go first, so that keys are matched to buttons on the canvas as the clicks left it.
    DispatchPointers();
    DispatchShortcuts();
}

} // namespace tolvane::CanvasInput
