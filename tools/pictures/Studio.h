#pragma once

#include "content/cars/CarCatalog.h"
#include "content/cars/CarParts.h"
#include "engine/core/Ref.h"
#include "engine/host/Host.h"
#include "engine/scene/Engine.h"

namespace tolvane {

struct CarDimensions;
struct CarParts;

class Camera;
class Label;
class SceneObject;
class VehicleCustomizationBehaviour;

/// Photographs the cars and the city with the game's renderer, without a display.
class Studio {
public:
    enum class Setting { Showroom, Outdoors, City };

    /// Where the camera stands, around the middle of the car.
    struct Viewpoint {
        float yaw = 0.0f;   // degrees; 0 looks at the nose
        float pitch = 0.0f; // degrees above the car
        float distance = 8.0f;
        float fieldOfView = 22.0f;
    };

    /// `scratchFolder` serves as the engine's data folder.
    Studio(Setting setting, IVec2 pictureSize, const std::filesystem::path& scratchFolder);

    /// Dented: with crashes at three corners, dents and scraped paint.
    void Show(const CarSpec& car, bool dented = false);
    /// The car as the game makes it, standing on the floor with its behaviours, so that its looks can be changed.
    VehicleCustomizationBehaviour& ShowDressable(const CarSpec& car);
    /// The car with the vehicle package's own customizer, standing on the floor as the package's player car.
    void ShowWithPackageCustomizer(const CarSpec& car);
    /// In place of the car's name.
    void SetCaption(std::string_view text);
    /// Where the camera looks, in the car's space; `Show` aims at the middle of the car.
    void AimAt(const Vec3& aim) { _aim = aim; }
    Vec3 Aim() const { return _aim; }
    /// Seats the city's driver in the car shown, hands and feet on the controls, and takes its glass away.
    void SeatDriver();
    /// Stands the walking character beside the car's left door, playing `speed` (m/s) or, off the ground, a jump,
    /// `seconds` into its motion.
    void StandCharacter(float speed, bool grounded, float seconds);
    /// Aims at the character instead of the car.
    void AimAtCharacter();
    Image Shoot(const Viewpoint& viewpoint);
    /// For the city, in its own metres.
    Image ShootFromTheAir(const Vec3& eye, const Vec3& aim, float fieldOfView);
    /// Lets that many seconds of game pass, so that what was opened has finished coming in.
    void Wait(double seconds);

private:
    Image Expose();
    void Crash(const CarParts& parts, const CarDimensions& size);

    Engine _engine;
    Host _host;
    Ref<Camera> _camera;
    Ref<Label> _caption;
    Ref<SceneObject> _car;
    std::optional<CarParts> _parts;
    Ref<SceneObject> _character;
    Vec3 _aim{0.0f};
};

} // namespace tolvane
