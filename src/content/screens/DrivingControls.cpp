/*
 * Builds the touch controls over the driving view and hands each to the component that reads them.
 * Three ways of steering, by arrows, wheel and joystick, are all built in the bottom left corner
 * and overlap there, so only one should be shown at a time. The pedals and the handbrake stand at
 * the bottom right, and a touch area for the camera lies behind everything.
 */
#include "content/screens/DrivingControls.h"

#include "engine/canvas/PointerRelay.h"
#include "gameplay/hud/ButtonSFXPlayer.h"
#include "vehicles/physics/Vexo_MobileButtons.h"
#include "vehicles/physics/Vexo_UI_Controller.h"
#include "vehicles/physics/Vexo_UI_Drag.h"
#include "vehicles/physics/Vexo_UI_Joystick.h"
#include "vehicles/physics/Vexo_UI_SteeringWheelController.h"

namespace tolvane {
namespace {

using namespace kit;

constexpr float Edge = 64.0f;
constexpr Color Grip = Color::White.WithAlpha(0.85f);

/// Driving controls are pressed all the time, and do so without a click.
Node<EnhancedButton> Silent(const Node<EnhancedButton>& button) {
    button.With<ButtonSFXPlayer>()->sfxName.clear();
    return button;
}

Node<EnhancedButton> Arrow(const Box& parent, std::string_view name, std::string_view icon) {
    const auto arrow = Silent(parent.RoundButton(name, icon, 210.0f));
    arrow.Symbol().Size(170.0f, 170.0f);
    return arrow;
}

/// A ribbed plate.
Node<EnhancedButton> Pedal(const Box& parent, std::string_view name, Vec2 size, int ribs, const Color& color) {
    const auto pedal = Silent(parent.Tile(name, Tone::Glass)).Size(size.x, size.y).Radius(34.0f);
    for (int rib = 0; rib < ribs; ++rib) {
        // Centres the ribs 42 units apart: six stand at -105 to 105, three at -42, 0 and 42. The
        // halving is done in floats, as 5 / 2 in integers would set six ribs off centre.
        const float height = 42.0f * (static_cast<float>(rib) - static_cast<float>(ribs - 1) / 2.0f);
        pedal.Shape("Rib", color, 7.0f).Size(size.x - 68.0f, 14.0f).At(Center, 0.0f, height);
    }
    return pedal;
}

Node<CanvasImage> Dial(const Box& parent, std::string_view name, float diameter) {
    const auto dial = parent.Disc(name, theme::Night.WithAlpha(0.4f), diameter).At(BottomLeft, Edge, Edge);
    dial->catchesPointer = true;
    return dial;
}

Ref<Vexo_UI_SteeringWheelController> SteeringWheel(const Box& parent) {
    constexpr float Diameter = 380.0f;
    const auto wheel = Dial(parent, "steeringWheel", Diameter);
    wheel.GetRect().SetPivot(Center); // it turns about its pivot
    // The position is now that of the centre, so half the diameter is added: at 64 + 190 = 254 the
    // wheel's edge stays 64 from the corner.
    wheel.GetRect().SetAnchoredPosition(Vec2(Edge + Diameter / 2.0f));

    const Color metal = Color::Hex(0xDDE2EC);
    wheel.Shape("Spokes", metal).Size(Diameter - 30.0f, 38.0f);
    wheel.Shape("Stem", metal).Size(38.0f, Diameter / 2.0f).At(Bottom, 0.0f, 15.0f);
    // Drawn after the spokes and the stem to cover their ends, which stop 15 units inside the
    // edge, within the ring's 36.
    wheel.Disc("Rim", metal, Diameter)->look.ringWidth = 36.0f;
    wheel.Disc("Hub", metal, 120.0f).Disc("Cap", theme::Sheet, 76.0f);
    wheel.Shape("Mark", theme::Gold).Size(26.0f, 35.0f).At(Top, 0.0f, 0.5f);

    wheel.With<PointerRelay>();
    const auto controller = wheel.With<Vexo_UI_SteeringWheelController>();
    controller->steeringWheelMaximumsteerAngle = 120.0f; // as far as a thumb turns without letting go
    controller->steeringWheelResetPosSpeed = 7.0f;
    return controller;
}

Ref<Vexo_UI_Joystick> Joystick(const Box& parent) {
    const auto base = Dial(parent, "joystick", 320.0f);
    base->look.outlineWidth = 3.0f;
    base->look.outlineColor = Color::White.WithAlpha(0.35f);
    base.Icon("Left", "chevron-left", 64.0f).At(Left, 8.0f, 0.0f);
    base.Icon("Right", "chevron-right", 64.0f).At(Right, 8.0f, 0.0f);

    const auto joystick = base.With<Vexo_UI_Joystick>();
    joystick->backgroundSprite = base;
    joystick->handleSprite = base.Disc("Handle", Grip, 130.0f);
    return joystick;
}

} // namespace

kit::Node<Vexo_MobileButtons> BuildDrivingControls(const kit::Box& parent) {
    const auto controls = parent.Group("DrivingControls").With<Vexo_MobileButtons>();
    // Added first, so that the controls lie over it and get their touches before it does.
    controls.TouchArea("cameraDrag").With<Vexo_UI_Drag>();

    controls->leftButton = Arrow(controls, "leftButton", "chevron-left").At(BottomLeft, Edge, Edge);
    controls->rightButton = Arrow(controls, "rightButton", "chevron-right").At(BottomLeft, Edge + 240.0f, Edge);
    controls->steeringWheel = SteeringWheel(controls);
    controls->joystick = Joystick(controls);

    controls->gasButton = Pedal(controls, "gasButton", {180.0f, 320.0f}, 6, Grip).At(BottomRight, Edge, Edge);
    controls->brakeButton =
        Pedal(controls, "brakeButton", {220.0f, 190.0f}, 3, theme::Red).At(BottomRight, Edge + 210.0f, Edge);
    // Centred over the brake pedal: that one spans 210 to 430 from the edge, this one 245 to 395.
    // The 220 upwards is the pedal's height of 190 and a gap of 30.
    controls->handbrakeButton = Silent(controls.RoundButton("handbrakeButton", "parking", 150.0f))
                                    .At(BottomRight, Edge + 245.0f, Edge + 220.0f);
    return controls;
}

} // namespace tolvane
