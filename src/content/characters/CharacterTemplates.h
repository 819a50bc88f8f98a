#pragma once

#include <memory>

namespace tolvane {

class Camera;
class MainVehicleBehaviour;
class ObjectTemplate;
class SceneObject;
struct CarParts;

/// The person that the player walks with: capsule, figure, camera target and first-person anchor.
std::shared_ptr<ObjectTemplate> WalkingCharacterTemplate();
/// The same person, seated, with an IK rig for hands and feet.
std::shared_ptr<ObjectTemplate> SeatedDriverTemplate();

/// Gives a car its seated driver and its brake calipers and lamps.
void AddDriverAndBrakes(MainVehicleBehaviour& car, const CarParts& parts);
/// The calipers that stay still while the discs spin, and the lamps that light as the driver brakes.
void AddBrakeVisuals(SceneObject& root, const CarParts& parts);

/// The on-foot mode of the city with its cameras; answers the camera that draws the walk.
Camera& AddOnFootMode();

} // namespace tolvane
