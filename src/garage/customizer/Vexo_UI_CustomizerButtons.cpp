/*
 * Turns clicks and slider moves on the customization canvas into changes on the player's car.
 * Paint, wheels, spoilers and sirens go through the Vexo_CustomizationManager instance; upgrades,
 * set-up values, smoke and headlight colours, decals and neons go to a manager of the customizer
 * that PlayerCustomizer finds. That lookup is made anew at each use and nothing here keeps the
 * car, so a change of the active vehicle takes effect at the next click. Widgets that show the
 * car's state read it when they are enabled.
 */
#include "garage/customizer/Vexo_UI_CustomizerButtons.h"

#include "engine/canvas/Label.h"
#include "engine/canvas/Slider.h"
#include "engine/core/Format.h"
#include "engine/physics/CastWheel.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "garage/customizer/Vexo_CustomizationManager.h"
#include "garage/customizer/Vexo_Customizer.h"
#include "garage/customizer/Vexo_Customizer_CustomizationManager.h"
#include "garage/customizer/Vexo_Customizer_DecalManager.h"
#include "garage/customizer/Vexo_Customizer_NeonManager.h"
#include "garage/customizer/Vexo_Customizer_UpgradeManager.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"
#include "vehicles/physics/Vexo_Light.h"
#include "vehicles/physics/Vexo_SceneManager.h"
#include "vehicles/physics/Vexo_WheelCollider.h"

#include <cmath>

namespace tolvane {
namespace {

using Class = Vexo_UI_CustomizationSlider::CustomizationClass;

// Pairs each slider class with the field of the loadout record that it shows. CallSetter holds the
// same pairing for writing, so a new class needs a case in both, or its slider would show 0 or
// move without effect.
float RecordValue(const Vexo_CustomizationData& record, Class kind) {
    switch (kind) {
    case Class::Cambers_Front:
        return record.cambersFront;
    case Class::Cambers_Rear:
        return record.cambersRear;
    case Class::SuspensionSprings_Front:
        return record.suspensionSpringForceFront;
    case Class::SuspensionSprings_Rear:
        return record.suspensionSpringForceRear;
    case Class::SuspensionDistances_Front:
        return record.suspensionDistanceFront;
    case Class::SuspensionDistances_Rear:
        return record.suspensionDistanceRear;
    case Class::SuspensionDampers_Front:
        return record.suspensionDamperFront;
    case Class::SuspensionDampers_Rear:
        return record.suspensionDamperRear;
    case Class::SuspensionTargets_Front:
        return record.suspensionTargetFront;
    case Class::SuspensionTargets_Rear:
        return record.suspensionTargetRear;
    }
    return 0.0f;
}

// The writing half of the pairing in RecordValue. There is no default case, so a value outside the
// enumeration calls no setter.
void CallSetter(Vexo_Customizer_CustomizationManager& setup, Class kind, float value) {
    switch (kind) {
    case Class::Cambers_Front:
        setup.SetFrontCambers(value);
        break;
    case Class::Cambers_Rear:
        setup.SetRearCambers(value);
        break;
    case Class::SuspensionSprings_Front:
        setup.SetFrontSuspensionsSpringForce(value);
        break;
    case Class::SuspensionSprings_Rear:
        setup.SetRearSuspensionsSpringForce(value);
        break;
    case Class::SuspensionDistances_Front:
        setup.SetFrontSuspensionsDistances(value);
        break;
    case Class::SuspensionDistances_Rear:
        setup.SetRearSuspensionsDistances(value);
        break;
    case Class::SuspensionDampers_Front:
        setup.SetFrontSuspensionsSpringDamper(value);
        break;
    case Class::SuspensionDampers_Rear:
        setup.SetRearSuspensionsSpringDamper(value);
        break;
    case Class::SuspensionTargets_Front:
        setup.SetFrontSuspensionsTargetPos(value);
        break;
    case Class::SuspensionTargets_Rear:
        setup.SetRearSuspensionsTargetPos(value);
        break;
    }
}

Vexo_CarControllerV4* PlayerCar() {
    Vexo_SceneManager* scene = Vexo_Core::VexoSceneManager();
    return scene ? scene->activePlayerVehicle.Get() : nullptr;
}

// Null when any link from scene manager to car, customizer and set-up manager is absent, so
// callers need a single check.
Vexo_Customizer_CustomizationManager* PlayerSetup() {
    Vexo_Customizer* customizer = Vexo_UI::PlayerCustomizer();
    return customizer ? customizer->CustomizationManager() : nullptr;
}

} // namespace

Vexo_Customizer* Vexo_UI::PlayerCustomizer() {
    Vexo_CarControllerV4* car = PlayerCar();
    return car ? car->Customizer.Get() : nullptr;
}

Color Vexo_UI_Color::ColorOf(PickedColor picked) {
    switch (picked) {
    case PickedColor::Orange:
        return {1.0f, 0.5f, 0.0f, 1.5f}; // as the package has always painted it
    case PickedColor::Red:
        return {1.0f, 0.0f, 0.0f, 1.0f};
    case PickedColor::Green:
        return {0.0f, 1.0f, 0.0f, 1.0f};
    case PickedColor::Blue:
        return {0.0f, 0.0f, 1.0f, 1.0f};
    case PickedColor::Black:
        return {0.0f, 0.0f, 0.0f, 1.0f};
    case PickedColor::White:
        return {1.0f, 1.0f, 1.0f, 1.0f};
    case PickedColor::Cyan:
        return {0.0f, 1.0f, 1.0f, 1.0f};
    case PickedColor::Magenta:
        return {1.0f, 0.0f, 1.0f, 1.0f};
    case PickedColor::Pink:
        return {1.0f, 0.0f, 0.5f, 1.0f};
    }
    // Fully transparent black for a value outside the enumeration; each named colour returns
    // above.
    return {0.0f, 0.0f, 0.0f, 0.0f};
}

void Vexo_UI_Color::OnClick() {
    if (Vexo_CustomizationManager* forwarder = Vexo_CustomizationManager::Instance()) {
        forwarder->Paint(ColorOf(_pickedColor));
    }
}

void Vexo_UI_Wheel::OnClick() {
    if (Vexo_CustomizationManager* forwarder = Vexo_CustomizationManager::Instance()) {
        forwarder->ChangeWheels(wheelIndex);
    }
}

void Vexo_UI_Spoiler::Upgrade() {
    if (Vexo_CustomizationManager* forwarder = Vexo_CustomizationManager::Instance()) {
        forwarder->Spoiler(index);
    }
}

void Vexo_UI_Siren::Upgrade() {
    if (Vexo_CustomizationManager* forwarder = Vexo_CustomizationManager::Instance()) {
        forwarder->Siren(index);
    }
}

// The level is read again at each appearance, because it may have changed while the button was
// hidden.
void Vexo_UI_Upgrade::OnEnable() {
    CheckLevel();
}

// Raises the chosen upgrade through its manager and then lets CheckLevel read the level back, so
// the label shows what the manager holds and not a count kept here. Without a customizer the label
// keeps its text; with a customizer but no upgrade manager it turns to "-".
void Vexo_UI_Upgrade::OnClick() {
    Vexo_Customizer* customizer = Vexo_UI::PlayerCustomizer();
    if (!customizer) {
        return;
    }
    Vexo_Customizer_UpgradeManager* upgrades = customizer->UpgradeManager();
    if (!upgrades) {
        if (levelText) {
            levelText->SetText("-");
        }
        return;
    }
    switch (upgradeClass) {
    case UpgradeClass::Engine:
        upgrades->UpgradeEngine();
        break;
    case UpgradeClass::Handling:
        upgrades->UpgradeHandling();
        break;
    case UpgradeClass::Brake:
        upgrades->UpgradeBrake();
        break;
    case UpgradeClass::Speed:
        upgrades->UpgradeSpeed();
        break;
    }
    CheckLevel();
}

void Vexo_UI_Upgrade::CheckLevel() {
    if (!levelText) {
        return;
    }
    Vexo_Customizer* customizer = Vexo_UI::PlayerCustomizer();
    Vexo_Customizer_UpgradeManager* upgrades = customizer ? customizer->UpgradeManager() : nullptr;
    if (!upgrades) {
        levelText->SetText("-");
        return;
    }
    int level = 0;
    switch (upgradeClass) {
    case UpgradeClass::Engine:
        level = upgrades->EngineLevel();
        break;
    case UpgradeClass::Handling:
        level = upgrades->HandlingLevel();
        break;
    case UpgradeClass::Brake:
        level = upgrades->BrakeLevel();
        break;
    case UpgradeClass::Speed:
        level = upgrades->SpeedLevel();
        break;
    }
    levelText->SetText(std::to_string(level));
}

void Vexo_UI_CustomizationSlider::OnCreate() {
    if (!slider) {
        slider = Object().GetComponent<Slider>();
    }
}

// Brings the slider to the recorded value of its class. Without a slider, a customizer or a record
// it leaves slider and label as they stand.
void Vexo_UI_CustomizationSlider::OnEnable() {
    Vexo_Customizer* customizer = Vexo_UI::PlayerCustomizer();
    if (!slider || !customizer) {
        return;
    }
    const auto& record = customizer->GetLoadout().customizationData;
    if (!record) {
        return;
    }
    // Set silently, since this only shows what the loadout holds and is not a move by the player
    // for OnSlider to pass on.
    slider->SetValueSilently(RecordValue(*record, customizationClass));
    if (sliderValue) {
        // Read back from the slider instead of the record, so the label agrees with the handle
        // even if the slider holds a different value.
        sliderValue->SetText(Format::Fixed(slider->Value(), 0));
    }
}

void Vexo_UI_CustomizationSlider::OnSlider(float value) {
    Vexo_Customizer_CustomizationManager* setup = PlayerSetup();
    if (!setup) {
        return;
    }
    CallSetter(*setup, customizationClass, value);
    if (sliderValue) {
        sliderValue->SetText(Format::Fixed(value, 0));
    }
}

// Fills whatever was not assigned: the slider is looked for upwards and the label downwards, so
// this component can sit between the two in the tree.
void Vexo_UI_SliderTextReader::OnCreate() {
    if (!slider) {
        slider = Object().GetComponentInParent<Slider>();
    }
    if (!text) {
        text = Object().GetComponentInChildren<Label>();
    }
}

void Vexo_UI_SliderTextReader::OnFrame() {
    if (!slider || !text) {
        return;
    }
    // NaN differs from every value, so the first frame always writes.
    if (const float value = slider->Value(); !(value == lastValue)) {
        lastValue = value;
        text->SetText(Format::Fixed(value, 1));
    }
}

// Starts the sliders from the colour the car has now. With no car, or no matching smoke or light,
// color keeps the value it had and the sliders take that.
void Vexo_ColorPickerBySliders::OnEnable() {
    if (Vexo_CarControllerV4* car = PlayerCar(); car && car->Customizer) {
        if (colorType == ColorType::WheelSmoke) {
            for (const Ref<Vexo_WheelCollider>& wheel : car->AllWheelColliders()) {
                if (!wheel) {
                    continue;
                }
                for (ParticleSystem* system :
                     wheel->Object().GetComponentsInChildren<ParticleSystem>(Include::Inactive)) {
                    // Only a system that is the first child of its parent counts. There is no
                    // break, so with several matches the last one visited decides, whereas the
                    // headlight search below stops at its first.
                    if (system->Object().SiblingIndex() == 0) {
                        color = system->startColor.max;
                    }
                }
            }
        } else {
            for (const Ref<Vexo_Light>& light : car->AllLights()) {
                if (light && light->lightType == Vexo_Light::LightType::HeadLight) {
                    color = light->LightSource().color;
                    break;
                }
            }
        }
    }
    oldColor = color;
    if (redSlider && greenSlider && blueSlider) {
        redSlider->SetValue(color.r);
        greenSlider->SetValue(color.g);
        blueSlider->SetValue(color.b);
    }
}

void Vexo_ColorPickerBySliders::OnFrame() {
    if (!redSlider || !greenSlider || !blueSlider) {
        return;
    }
    color = Color(redSlider->Value(), greenSlider->Value(), blueSlider->Value(), 1.0f);
    const float dr = color.r - oldColor.r, dg = color.g - oldColor.g, db = color.b - oldColor.b,
                da = color.a - oldColor.a;
    // The squared distance is compared, which saves a root: 1e-10 stands for a distance of
    // 0.00001. Moving red from 0.50 to 0.51 gives about 0.0001, well above the limit, so the
    // colour is sent.
    if (dr * dr + dg * dg + db * db + da * da < 1e-10f) {
        oldColor = color;
        return;
    }
    Vexo_Customizer_CustomizationManager* setup = PlayerSetup();
    if (!setup) {
        return; // sent on the first frame that has a car to send it to
    }
    if (colorType == ColorType::WheelSmoke) {
        setup->SetSmokeColor(color);
    } else {
        setup->SetHeadlightsColor(color);
    }
    // Moved on only after a setter was called, which is what keeps an unsent colour pending.
    oldColor = color;
}

// Uses whatever location was last written to this button, be it by Vexo_UI_DecalSetLocation or
// SetLocation, and does nothing without a decal manager or a material.
void Vexo_UI_Decal::Upgrade() {
    Vexo_Customizer* customizer = Vexo_UI::PlayerCustomizer();
    if (Vexo_Customizer_DecalManager* decals = customizer ? customizer->DecalManager() : nullptr; decals && material) {
        decals->Upgrade(location, material);
    }
}

void Vexo_UI_DecalSetLocation::Upgrade() {
    // Inactive buttons are included, so those on a hidden panel also have the new place when they
    // appear.
    for (Vexo_UI_Decal* decal : Scene::FindAll<Vexo_UI_Decal>(Include::Inactive)) {
        decal->location = location;
    }
}

void Vexo_UI_Neon::Upgrade() {
    Vexo_Customizer* customizer = Vexo_UI::PlayerCustomizer();
    if (Vexo_Customizer_NeonManager* neons = customizer ? customizer->NeonManager() : nullptr; neons && material) {
        neons->Upgrade(material);
    }
}

void Vexo_UI_ControlsPanel::TogglePanel() {
    if (controlsPanel) {
        // The state is asked of the panel and not kept here, so Open and Close have no flag to
        // keep in step.
        controlsPanel->SetActive(!controlsPanel->IsActive());
    }
}

void Vexo_UI_ControlsPanel::Open() {
    if (controlsPanel) {
        controlsPanel->SetActive(true);
    }
}

void Vexo_UI_ControlsPanel::Close() {
    if (controlsPanel) {
        controlsPanel->SetActive(false);
    }
}

} // namespace tolvane
