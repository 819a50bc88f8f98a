#pragma once

#include "content/screens/Kit.h"
#include "support/EngineTest.h"

namespace tolvane {

/// An engine with one screen canvas, a pixel to the unit, and a player who works it through real input events.
/// The canvas starts inactive: build on `ui`, then call `Show`.
class CanvasTest : public EngineTest {
protected:
    static constexpr int Mouse = -1;

    CanvasTest();
    ~CanvasTest() override;

    void Show();
    static Vec2 CenterOf(const kit::Box& box) { return box.GetRect().ScreenRect().Center(); }

    /// Each of these lets a frame pass after every event.
    void Press(Vec2 position, int pointer = Mouse);
    void MoveTo(Vec2 position, int pointer = Mouse);
    void Release(Vec2 position, int pointer = Mouse);
    void Click(Vec2 position);
    void Click(const kit::Box& box) { Click(CenterOf(box)); }
    /// Rests before it lets go, so that nothing glides on.
    void Drag(Vec2 from, Vec2 by);
    void TapKey(std::string_view key);
    void Type(std::string_view text);

    kit::Box ui;

private:
    IVec2 _screenBefore;
};

} // namespace tolvane
