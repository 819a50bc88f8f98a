#pragma once

#include "engine/core/EnumNames.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

#include <string>

namespace tolvane {

class Collider;

enum class LevelObjectRole { Prop, Start, Finish, Obstacle, Checkpoint };
TOLVANE_ENUM_NAMES(LevelObjectRole, Prop, Start, Finish, Obstacle, Checkpoint)

/// A piece of an event level: scenery, the start marker, the finish, an obstacle or a checkpoint that the run must pass
/// before its finish counts. A finish, an obstacle or a checkpoint makes the collider of its own object a trigger, and
/// while it is armed reports the player's car driving into it.
class LevelObject final : public Component {
public:
    LevelObjectRole role = LevelObjectRole::Prop;
    std::string vehicleTag = "Vehicle"; // of the root object that counts as the player's car

    /// With the piece itself.
    Event<LevelObject&> VehicleEntered;

    LevelObjectRole Role() const { return role; }
    bool IsArmed() const { return _armed; }
    void Arm() { _armed = true; }
    void Disarm() { _armed = false; }

private:
    void OnCreate() override;
    void OnTriggerEnter(Collider& other) override;
    bool Reports() const { return role != LevelObjectRole::Prop && role != LevelObjectRole::Start; }

    bool _armed = false;
};

} // namespace tolvane
