/*
 * Turns a bare root object into a car that drives. Build adds the components and then hands the
 * controller to the helpers, which give it wheels, gears, handling and sound positions, all worked
 * out from the car's dimensions and its tuning. The centre of mass in the tuning shapes several
 * parts at once: the hull's lower edge, the load on each spring and the position of ZAD. Change it
 * in the tuning rather than in one helper, or these drift apart.
 */
#include "content/cars/CarChassis.h"

#include "content/GameLayers.h"
#include "content/cars/CarTuning.h"
#include "engine/physics/HullCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "vehicles/behaviours/MainVehicleBehaviour.h"
#include "vehicles/behaviours/VehicleKinematicMoverBehaviour.h"
#include "vehicles/physics/Vexo_WheelCollider.h"

namespace tolvane {

namespace {

/// One solid from bumper to bumper. Its floor clears a kerb and its ends slope up for ramps; its corners are cut off,
/// so that it glances off walls; and its flat nose and sides span the centre of mass, so that a blow does not flip it.
std::vector<Vec3> HullPoints(const CarDimensions& size, const CarTuning& tuning) {
    const float floor = size.groundClearance + 0.12f;
    // The upright faces run from chin to waist. They begin 2 cm below the centre of mass, and they
    // span it only while it also lies below 62% of the car's height.
    const float chin = tuning.centerOfMassHeight - 0.02f;
    const float waist = size.height * 0.62f;
    const float side = size.width / 2.0f;
    const float axle = size.wheelbase / 2.0f;
    constexpr float Corner = 0.3f;

    std::vector<Vec3> points;
    const auto addPair = [&](float x, float y, float z) { points.insert(points.end(), {{-x, y, z}, {x, y, z}}); };
    for (const float end : {size.NoseZ(), size.TailZ()}) {
        // The nose has a positive z and the tail a negative one, so this is 1 or -1 and the same
        // lines build both ends. Each end gives 10 points, and the roof adds 4, which makes 24.
        const float outwards = math::Sign(end);
        // The floor stops 0.1 m beyond the axle while the chin reaches the very end of the car.
        // The face between them is the slope that climbs ramps.
        addPair(side - 0.12f, floor, outwards * (axle + 0.1f));
        for (const float y : {chin, waist}) {
            // These two pairs are 0.3 m apart both across and along the car, so each corner is cut
            // at 45 degrees.
            addPair(side - Corner, y, end);
            addPair(side, y, end - outwards * Corner);
        }
    }
    // The roof sits towards the rear. With a wheelbase of 2.5 m it runs from z = 0.25 to z = -1.0.
    addPair(side * 0.68f, size.height, axle * 0.2f);
    addPair(side * 0.68f, size.height, -axle * 0.8f);
    return points;
}

void AddHull(SceneObject& root, const CarDimensions& size, const CarTuning& tuning) {
    auto& hull = root.AddChild("Hull").AddComponent<HullCollider>();
    hull.points = HullPoints(size, tuning);
    hull.material = SurfaceMaterial::Named("Bodywork");
    hull.material->friction = 0.25f;
    hull.material->bounce = 0.15f;
}

Vexo_WheelCollider& AddWheel(SceneObject& holder, const SceneObject& model, const CarDimensions& size,
                             const CarTuning& tuning) {
    constexpr float DampingRatio = 0.5f;
    // The hub is local to the models' holder but is used under the colliders' holder, so both
    // holders have to stay at the same place on the car.
    const Vec3 hub = model.GetTransform().LocalPosition();
    SceneObject& object = holder.AddChild(model.Name(), hub + math::Up * CarChassis::RestTravel);
    object.SetLayer(GameLayers::Wheel);

    // The share of the mass on this wheel: a quarter, shifted by where the centre of mass lies
    // between the axles. With 1400 kg, a wheelbase of 2.8 m and a centre of mass 0.14 m forward, a
    // front wheel carries 385 kg and a rear wheel 315 kg, and the four add up to the whole car.
    const float sprungMass =
        tuning.mass * (0.25f + math::Sign(hub.z) * tuning.centerOfMassForward / size.wheelbase / 2);
    const float frequency = tuning.springFrequency * math::TwoPi;
    auto& cast = object.AddComponent<CastWheel>();
    cast.radius = size.wheelRadius;
    // Spring and damper follow from the wanted frequency, so cars of different mass bounce alike.
    // For 385 kg at 2 Hz the spring is about 60,800 N/m and the damper about 4,840 Ns/m, half of
    // critical damping. The target position is 0.6 for a suspension distance of 0.25 m; the
    // distance has to exceed RestTravel to keep it above zero.
    cast.suspension = {.distance = tuning.suspensionDistance,
                       .spring = sprungMass * frequency * frequency,
                       .damper = 2.0f * DampingRatio * sprungMass * frequency,
                       .targetPosition = 1.0f - CarChassis::RestTravel / tuning.suspensionDistance};
    cast.forceHeight = 0.05f;

    auto& wheel = object.AddComponent<Vexo_WheelCollider>();
    wheel.wheelWidth = size.wheelWidth;
    wheel.forwardGrip = wheel.sidewaysGrip = hub.z > 0.0f ? tuning.frontGrip : tuning.rearGrip;
    wheel.handbrakeMultiplier = 1.5f;
    // Any track width steers the right wheel further than the left in both directions, which makes turns lopsided.
    wheel.ackermanTrackWidth = 0.0f;
    return wheel;
}

std::array<SceneObject*, 4> AddWheels(Vexo_CarControllerV4& car, const CarDimensions& size, const CarTuning& tuning) {
    SceneObject& models = car.Object().AddChild("Wheel Models");
    SceneObject& holder = car.Object().AddChild("Wheel Colliders");
    // Here x and z are only signs that pick the corner. The model comes first, because AddWheel
    // takes the name and the hub from it.
    const auto add = [&](const char* name, float x, float z, Ref<Transform>& transform,
                         Ref<Vexo_WheelCollider>& wheel) {
        SceneObject& model =
            models.AddChild(name, {x * size.track / 2.0f, size.wheelRadius, z * size.wheelbase / 2.0f});
        transform = model.GetTransform();
        wheel = AddWheel(holder, model, size, tuning);
        // AWD splits the torque evenly, which would make a car plough on under power and never drift.
        if (tuning.drive == WheelType::AWD) {
            // The two factors average 1, so the four wheels together keep the same total while the
            // split becomes 20 to 80 in favour of the rear.
            wheel->powerMultiplier = z > 0.0f ? 0.4f : 1.6f;
        }
        return &model;
    };
    // Braced lists are evaluated from left to right, so the wheels are also created in the order
    // that wheelModels promises.
    return {add("Wheel_FL", -1.0f, 1.0f, car.FrontLeftWheelTransform, car.FrontLeftWheelCollider),
            add("Wheel_FR", 1.0f, 1.0f, car.FrontRightWheelTransform, car.FrontRightWheelCollider),
            add("Wheel_RL", -1.0f, -1.0f, car.RearLeftWheelTransform, car.RearLeftWheelCollider),
            add("Wheel_RR", 1.0f, -1.0f, car.RearRightWheelTransform, car.RearRightWheelCollider)};
}

void TuneDrivetrain(Vexo_CarControllerV4& car, const CarDimensions& size, const CarTuning& tuning) {
    car.maxEngineTorque = tuning.torque;
    car.maxEngineTorqueAtRPM = tuning.torqueRPM;
    car.maxEngineRPM = tuning.maxRPM;
    car.minEngineRPM = 900.0f;
    car.engineInertia = 0.09f;
    car.useTurbo = tuning.turbo;
    car.ReCreateEngineTorqueCurve();

    // The list of ratios must not be empty, as back() would then be undefined.
    const float lastRatio = tuning.ratios.back();
    car.wheelTypeChoise = tuning.drive;
    car.maxspeed = tuning.topSpeed;
    // Chosen so that the last gear reaches topSpeed, in km/h, exactly at maxRPM; 0.06 turns metres
    // per minute into km/h. A 0.34 m wheel at 7000 rpm covers about 897 km/h without gearing, so a
    // last ratio of 0.8 and a top speed of 280 need a final ratio of about 4.0.
    car.finalRatio = size.wheelRadius * math::TwoPi * tuning.maxRPM * 0.06f / (lastRatio * tuning.topSpeed);
    car.totalGears = static_cast<int>(tuning.ratios.size());
    for (const float ratio : tuning.ratios) {
        // The speed at maxRPM in this gear. With a top speed of 250 and a last ratio of 1, a first
        // gear of 3.0 stores 83 and 41, and a second gear of 1.9 stores 131 and 94; the casts drop
        // the fractions.
        const float gearSpeed = tuning.topSpeed * lastRatio / ratio;
        // First gear is recognised by the list still being empty, so gears must hold nothing when
        // this function starts.
        const float shiftShare = car.gears.empty() ? 0.5f : 0.72f; // first gear is only for pulling away
        car.gears.push_back({ratio, static_cast<int>(gearSpeed), static_cast<int>(gearSpeed * shiftShare)});
    }
    car.gearShiftingDelay = tuning.shiftDelay;
    car.gearShiftUpRPM = tuning.maxRPM * 0.9f;
    car.gearShiftDownRPM = tuning.maxRPM * 0.6f;
}

void TuneHandling(Vexo_CarControllerV4& car, const CarTuning& tuning) {
    car.ZAD->SetLocalPosition({0.0f, tuning.centerOfMassHeight, tuning.centerOfMassForward});
    car.downForce = tuning.downForce;
    car.brakeTorque = tuning.brakeTorque;
    car.antiRollFrontHorizontal = tuning.antiRoll;
    car.antiRollRearHorizontal = tuning.antiRoll * 0.7f;
    car.steerAngle = 30.0f;
    car.ABSThreshold = 0.3f;
    car.TCSStrength = 0.9f;
    car.driftCornerPullAcceleration = tuning.drive == WheelType::AWD ? 9.0f : 10.0f;
}

void PlaceSounds(Vexo_CarControllerV4& car, const CarDimensions& size) {
    car.engineSoundPosition = car.turboSoundPosition = {0.0f, 0.6f, size.wheelbase / 2.0f};
    car.gearSoundPosition = {0.0f, 0.3f, 0.0f};
    car.exhaustSoundPosition = {0.0f, 0.3f, size.TailZ()};
    car.windSoundPosition = {0.0f, size.height, 0.0f};
}

} // namespace

CarChassis CarChassis::Build(SceneObject& root, const CarSpec& spec) {
    const CarTuning tuning = CarTuning::Of(spec.id);
    root.SetTag(MainVehicleBehaviour::Tag);
    root.SetLayer(GameLayers::Vehicle);

    auto& main = root.AddComponent<MainVehicleBehaviour>();
    auto& body = root.AddComponent<RigidBody>();
    auto& controller = root.AddComponent<Vexo_CarControllerV4>();
    root.AddComponent<VehicleKinematicMoverBehaviour>();
    // Comes before the helpers, which overwrite fields and append gears; a later reset could undo
    // their work.
    controller.Reset();
    body.mass = tuning.mass;
    body.drag = 0.015f;

    AddHull(root, spec.dimensions, tuning);
    const std::array<SceneObject*, 4> wheelModels = AddWheels(controller, spec.dimensions, tuning);
    TuneDrivetrain(controller, spec.dimensions, tuning);
    TuneHandling(controller, tuning);
    PlaceSounds(controller, spec.dimensions);

    main.vehicleID = spec.id;
    // Checked last, when the id, the wheels and the controller are all in place. The result refers
    // to components of root, so it must not outlive them.
    main.Validate();
    return {main, controller, body, wheelModels};
}

} // namespace tolvane
