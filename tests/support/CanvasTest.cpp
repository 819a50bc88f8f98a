/*
 * Plays the user of a full-screen canvas: each helper feeds one input event and runs a frame, so
 * the engine has handled it before the next one comes. Click and Drag are built from the single
 * steps.
 */
#include "support/CanvasTest.h"

#include "engine/input/InputFeed.h"
#include "engine/render/Screen.h"

namespace tolvane {

// The screen size is global and outlives the test, so the old one is read before the body changes
// it and put back by the destructor.
CanvasTest::CanvasTest() : ui(SceneObject::Create("Canvas", false)), _screenBefore(Screen::Size()) {
    Screen::SetSize({1920, 1080});
    kit::ScreenCanvas(ui.Object());
}

CanvasTest::~CanvasTest() {
    Screen::SetSize(_screenBefore);
}

void CanvasTest::Show() {
    ui.Object().SetActive(true);
    RunFrames();
}

void CanvasTest::Press(Vec2 position, int pointer) {
    InputFeed::PointerDown(pointer, position);
    RunFrames();
}

void CanvasTest::MoveTo(Vec2 position, int pointer) {
    InputFeed::PointerMove(pointer, position);
    RunFrames();
}

void CanvasTest::Release(Vec2 position, int pointer) {
    InputFeed::PointerUp(pointer, position);
    RunFrames();
}

void CanvasTest::Click(Vec2 position) {
    Press(position);
    Release(position);
}

void CanvasTest::Drag(Vec2 from, Vec2 by) {
    Press(from);
    // A drag by 40 moves to 10, 20 and 40 from the start.
    for (const float share : {0.25f, 0.5f, 1.0f}) {
        MoveTo(from + by * share);
    }
    RunFor(0.6);
    Release(from + by);
}

void CanvasTest::TapKey(std::string_view key) {
    for (const bool down : {true, false}) {
        InputFeed::Key(key, down);
        RunFrames();
    }
}

void CanvasTest::Type(std::string_view text) {
    InputFeed::Text(text);
    RunFrames();
}

} // namespace tolvane
