/*
 * Photographs a subject by stepping the engine on virtual time, drawing into an offscreen host and
 * reading the screen back as an image. The constructor builds one setting with a camera and a
 * caption; the methods that show a car then replace the current one, set the caption and point the
 * shared aim at its middle. Shoot places the camera around that aim, while ShootFromTheAir takes
 * its own eye and aim; both end in Expose. SeatDriver needs the parts stored by Show or
 * ShowWithPackageCustomizer, and AimAtCharacter needs a character from StandCharacter.
 */
#include "Studio.h"

#include "content/GameLayers.h"
#include "content/cars/CarChassis.h"
#include "content/cars/CarParts.h"
#include "content/cars/CarTemplate.h"
#include "content/cars/CustomizationArt.h"
#include "content/cars/PackageCustomizerArt.h"
#include "content/cars/VehicleResources.h"
#include "content/characters/CharacterTemplates.h"
#include "content/city/City.h"
#include "content/showroom/Showroom.h"
#include "engine/animation/Animator.h"
#include "engine/animation/IkRig.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasRect.h"
#include "engine/canvas/Label.h"
#include "engine/render/Camera.h"
#include "engine/render/Environment.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneObject.h"
#include "garage/customization/VehicleCustomizationBehaviour.h"
#include "vehicles/behaviours/DriverCharacterRig.h"
#include "vehicles/behaviours/MainVehicleBehaviour.h"
#include "vehicles/behaviours/VehicleContainer.h"
#include "vehicles/damage/VertexDamagePainter.h"
#include "vehicles/onfoot/PlayerCharacterController.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"
#include "vehicles/physics/Vexo_Damage.h"
#include "vehicles/physics/Vexo_SceneManager.h"

namespace tolvane {
namespace {

/// Pictures are drawn this many times as large and then reduced, which smooths their edges.
constexpr int Oversampling = 2;
/// Shadows reach only a few streets from the camera, so the city is photographed as a model of this scale.
constexpr float CityScale = 1.0f / 8.0f;
// Comes to 425 units in the scaled scene. The fog ends at the same distance, so the city has faded
// out fully where the camera cuts it off.
constexpr float AerialFarClip = 3400.0f * CityScale; // m

// Averages each block of Oversampling by Oversampling pixels into one. The host's size is the
// picture size times Oversampling, so the divisions leave no remainder.
Image Reduced(const Image& large) {
    Image image(large.Width() / Oversampling, large.Height() / Oversampling);
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            Color sum = Color::Clear;
            for (int sample = 0; sample < Oversampling * Oversampling; ++sample) {
                // The remainder picks the column in the block and the quotient the row: for x = 3,
                // sample 1 reads column 7 of the block's first row, sample 2 column 6 of its
                // second.
                sum =
                    sum + large.At(x * Oversampling + sample % Oversampling, y * Oversampling + sample / Oversampling);
            }
            // Alpha is forced to one, so the picture is opaque whatever alpha the renderer left
            // behind.
            image.At(x, y) = (sum * (1.0f / (Oversampling * Oversampling))).WithAlpha(1.0f);
        }
    }
    return image;
}

void BuildAsphalt() {
    const auto plane = std::make_shared<Mesh>(Mesh::Plane(Vec2(600.0f)));
    SceneObject::Create("Asphalt").AddComponent<MeshRenderer>(plane, Material::Lit(Color::Hex(0x5C5D62))).shadows =
        Shadows::Off;
}

Label& BuildCaption() {
    SceneObject& canvas = SceneObject::Create("Canvas");
    canvas.AddComponent<CanvasRect>();
    canvas.AddComponent<Canvas>();
    SceneObject& caption = canvas.AddChild("Caption");
    caption.AddComponent<CanvasRect>().Stretch(50.0f);
    Label& label = caption.AddComponent<Label>();
    label.EditStyle() = {
        .size = 76.0f, .weight = FontWeight::Bold, .style = FontStyle::Italic, .alignment = {0.0f, 0.0f}};
    return label;
}

/// With the fog pushed back, and every detail drawn however far away it is.
void BuildCityInClearAir() {
    const City city = BuildCity();
    // Scaling the root shrinks everything below it. Distances given in city metres, such as fog,
    // clip planes and the eye, must take the same factor or they no longer fit the model.
    city.root->GetTransform().SetLocalScale(Vec3(CityScale));
    Atmosphere& air = city.root->GetComponent<Environment>()->atmosphere;
    air.fogStart = 850.0f * CityScale;
    air.fogEnd = AerialFarClip;
    for (MeshRenderer* renderer : city.root->GetComponentsInChildren<MeshRenderer>()) {
        renderer->drawDistance = 0.0f;
    }
}

} // namespace

// Members are initialised in the order the class declares them, so the engine and host are there
// before the camera and caption objects are created.
Studio::Studio(Setting setting, IVec2 pictureSize, const std::filesystem::path& scratchFolder)
    : _engine({.dataFolder = scratchFolder, .virtualTime = true}),
      _host({.size = pictureSize * Oversampling, .offscreen = true}),
      _camera(SceneObject::Create("Camera").AddComponent<Camera>()),
      _caption(BuildCaption()) {
    if (setting == Setting::Showroom) {
        BuildShowroom();
    } else if (setting == Setting::City) {
        BuildCityInClearAir();
    } else {
        BuildAsphalt();
    }
}

void Studio::Show(const CarSpec& car, bool dented) {
    if (_car) {
        _car->DestroyNow();
    }
    // Created inactive and switched on only once its parts are built, so nothing in it starts half
    // assembled.
    _car = SceneObject::Create(car.displayName, false);
    _parts = BuildDisplayCar(*_car, car);
    _car->SetActive(true);
    if (dented) {
        Crash(*_parts, car.dimensions);
    }
    _caption->SetText(car.displayName);
    // A little below half height, midway between nose and tail. With a height of 1.5, a nose at
    // 2.2 and a tail at -2.0, the aim is (0, 0.66, 0.1).
    _aim = {0.0f, car.dimensions.height * 0.44f, (car.dimensions.NoseZ() + car.dimensions.TailZ()) / 2.0f};
}

void Studio::SeatDriver() {
    const CarParts::DriverPlace& place = _parts->driver;
    SceneObject& driver = SeatedDriverTemplate()->Instantiate({.parent = place.seat.Get()});
    driver.GetTransform().SetLocalPose({});
    IkRig& ik = *driver.GetComponent<DriverCharacterRig>()->Ik();
    // The order must match that of the rig's limbs, since the loop pairs them by index.
    const std::array targets{place.leftHand, place.rightHand, place.leftFoot, place.rightFoot};
    for (std::size_t limb = 0; limb < targets.size(); ++limb) {
        // Points at the transform of the car's own object, not into this local array, so it stays
        // valid after the method returns.
        ik.limbs[limb].target = &targets[limb]->GetTransform();
        ik.limbs[limb].rotationWeight = 0.0f;
    }
    _parts->glass->SetEnabled(false);
    _aim = place.seat->GetTransform().Position() + Vec3(0.0f, 0.3f, 0.25f);
    // About a dozen frames, in which the limbs can reach their targets before a picture is taken.
    Wait(0.2);
}

void Studio::StandCharacter(float speed, bool grounded, float seconds) {
    if (_character) {
        _character->DestroyNow();
    }
    _character = &WalkingCharacterTemplate()->Instantiate({.pose = Pose::Facing({-1.45f, 0.0f, 0.6f}, 20.0f)});
    // With the controller off, the speed and grounded values set below are not contested by its
    // own updates.
    _character->GetComponent<PlayerCharacterController>()->SetEnabled(false);
    Animator& animator = *_character->GetComponentInChildren<Animator>();
    animator.SetFloat("Speed", speed);
    animator.SetBool("Grounded", grounded);
    // The wait chooses the moment of the motion: 0.25 runs about 15 frames into it.
    Wait(seconds);
}

void Studio::AimAtCharacter() {
    // Read once, so the aim does not follow a character that moves later, and showing another car
    // resets it.
    _aim = _character->GetTransform().Position() + Vec3(0.0f, 0.95f, 0.0f);
}

void Studio::Crash(const CarParts& parts, const CarDimensions& size) {
    Vexo_Damage damage;
    damage.GetMeshes(parts.dentable);
    damage.initialized = true;
    std::vector<VertexDamagePainter*> painters;
    for (const Ref<MeshRenderer>& paint : parts.scrapable) {
        auto& painter = paint->Object().AddComponent<VertexDamagePainter>();
        painter.meshFilter = paint;
        painters.push_back(&painter);
    }
    // A wall taken at the front right, a post in the right flank, and a tap at the rear: all but the tap face the
    // front-quarter camera.
    const float side = size.width / 2.0f;
    const std::array<std::pair<Vec3, float>, 3> blows{{{{side * 0.75f, 0.6f, size.NoseZ()}, 4.0f},
                                                       {{side, 0.75f, -0.2f}, 3.0f},
                                                       {{-0.3f, 0.6f, size.TailZ()}, 1.5f}}};
    for (const auto& [point, strength] : blows) {
        damage.DentAt(_car->GetTransform(), point, strength);
        for (VertexDamagePainter* painter : painters) {
            // Paint damage is capped at one: strengths 4 and 3 both give 1, while the tap of 1.5
            // gives 0.75.
            painter->ApplyDamage(point, std::min(strength / 2.0f, 1.0f));
        }
    }
    for (VertexDamagePainter* painter : painters) {
        // Flushed once per painter, after all the blows have been added up.
        painter->FlushColors();
    }
}

// Loads the car through the vehicle container, registering layers and templates only if no
// container exists yet. The returned behaviour belongs to the car shown, so the reference must not
// be used after another car replaces it.
VehicleCustomizationBehaviour& Studio::ShowDressable(const CarSpec& car) {
    if (!VehicleContainer::Exists()) {
        GameLayers::Configure();
        RegisterCarTemplates();
    }
    if (_car) {
        _car->DestroyNow();
    }
    const Task<Ref<MainVehicleBehaviour>> load = VehicleContainer::Instance()->LoadTemplateAsync(car.id);
    while (!load.IsDone()) {
        // Runs frames while the load is pending, so that work tied to the engine's frames can go
        // on.
        Wait(1.0 / 60.0);
    }
    const Ref<MainVehicleBehaviour> carTemplate = load.Result();
    if (!carTemplate) {
        throw std::runtime_error(fmt::format("\"{}\" did not load.", car.displayName));
    }
    // Starts slightly above the floor and drops onto its wheels during the wait below.
    _car = &Instantiate(carTemplate->Object(), {.pose = Pose{math::Up * 0.02f}, .active = true});
    _caption->SetText(car.displayName);
    _aim = {0.0f, car.dimensions.height * 0.44f, (car.dimensions.NoseZ() + car.dimensions.TailZ()) / 2.0f};
    Wait(1.0); // until it has settled on its wheels
    return *_car->GetComponent<VehicleCustomizationBehaviour>();
}

void Studio::ShowWithPackageCustomizer(const CarSpec& car) {
    if (_car) {
        _car->DestroyNow();
    }
    VehicleResources::RegisterPhysics();
    RegisterCustomizationCatalog();
    _car = &SceneObject::Create(car.displayName, false);
    _car->GetTransform().SetPosition(math::Up * 0.02f);
    const CarChassis chassis = CarChassis::Build(*_car, car);
    // The chassis comes first because dressing needs its wheel models, and the customizer in turn
    // needs the dressed parts.
    _parts = DressCar(*_car, chassis.wheelModels, car);
    AddPackageCustomizer(*_car, car, *_parts);
    _car->SetActive(true);
    Vexo_Core::VexoSceneManager()->activePlayerVehicle = &chassis.controller;
    _caption->SetText(car.displayName);
    _aim = {0.0f, car.dimensions.height * 0.44f, (car.dimensions.NoseZ() + car.dimensions.TailZ()) / 2.0f};
    Wait(1.0);
}

void Studio::SetCaption(std::string_view text) {
    // Lasts until another car is shown, which puts that car's name back.
    _caption->SetText(text);
}

Image Studio::Shoot(const Viewpoint& viewpoint) {
    Transform& camera = _camera->GetTransform();
    // Forward is turned by yaw and pitch and stretched to the distance. Yaw 0, pitch 30 and
    // distance 8 put the camera 4 above the aim and about 6.9 in front of it; the pitch is negated
    // so that positive values raise the camera.
    camera.SetPosition(_aim + math::Euler(-viewpoint.pitch, viewpoint.yaw, 0.0f) * math::Forward * viewpoint.distance);
    camera.LookAt(_aim);
    _camera->fieldOfView = viewpoint.fieldOfView;
    return Expose();
}

Image Studio::ShootFromTheAir(const Vec3& eye, const Vec3& aim, float fieldOfView) {
    // Only the eye is scaled, as shrinking both points evenly leaves the direction between them
    // unchanged. Eye and aim must differ to give a direction.
    _camera->GetTransform().SetPose({eye * CityScale, math::LookRotation(aim - eye)});
    _camera->fieldOfView = fieldOfView;
    _camera->nearClip = 50.0f * CityScale;
    _camera->farClip = AerialFarClip;
    return Expose();
}

// Runs whole frames, rounding up: 0.02 seconds takes two, and zero or less takes none.
void Studio::Wait(double seconds) {
    for (double waited = 0.0; waited < seconds; waited += 1.0 / 60.0) {
        _host.Poll();
        _engine.RunFrame(1.0 / 60.0);
    }
}

// Runs one frame first, so that changes made since the last one reach the picture, then draws
// before reading the screen. Each picture therefore moves the game on by a sixtieth of a second.
Image Studio::Expose() {

    _host.Poll();
    _engine.RunFrame(1.0 / 60.0);
    _host.Draw();
    return Reduced(_host.GetRenderer().ReadScreen());
}

} // namespace tolvane
