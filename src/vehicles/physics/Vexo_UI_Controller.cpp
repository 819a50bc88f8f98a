/*
 * Turns the held state of a touch control into an input from 0 to 1, updated late in each frame;
 * enabling or disabling the control resets both.
 */
#include "vehicles/physics/Vexo_UI_Controller.h"

#include "engine/canvas/Button.h"
#include "engine/canvas/Slider.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "vehicles/physics/Vexo_Settings.h"

namespace tolvane {

void Vexo_UI_Controller::OnCreate() {
    _button = Object().GetComponent<Button>();
    _slider = Object().GetComponent<Slider>();
}

void Vexo_UI_Controller::OnLateFrame() {
    if ((_button && !_button->Interactable()) || (_slider && !_slider->Interactable())) {
        pressing = false;
    }
    if (_slider) {
        input = pressing ? _slider->Value() : 0.0f;
        _slider->SetValue(input);
    } else {
        // At a sensitivity of 5 and a frame of 0.02 s, a held button gains 0.1 a frame until the
        // clamp below stops it at 1.
        input += Time::Delta() * (pressing ? Settings().UIButtonSensitivity : -Settings().UIButtonGravity);
    }
    input = math::Clamp01(input);
}

void Vexo_UI_Controller::Release() {
    input = 0.0f;
    pressing = false;
    if (_slider) {
        _slider->SetValue(0.0f);
    }
}

} // namespace tolvane
