#pragma once

#include "engine/core/GameStatic.h"
#include "engine/scene/Component.h"
#include "gameplay/events/EventType.h"

#include <string>
#include <vector>

namespace tolvane {

class Collider;

/// A zone of the city that offers one timed event. It needs a collider on its own object, which it makes a trigger,
/// and tells the `EventManager` when the player's car comes and goes.
///
/// Every live area is on `Registry`, so that the manager can switch them all off while a level runs.
class EventArea final : public Component {
public:
    EventType eventType = EventType::JumpChallenge;
    std::string vehicleTag = "Vehicle"; // of the root object that counts as the player's car

    EventType GetEventType() const { return eventType; }

    /// Within 0.1 m of the trigger. False while the trigger or the area's object is switched off.
    bool ContainsPoint(const Vec3& worldPoint) const;

    /// Sets the own switch of every live area's object.
    static void SetAllActive(bool active);
    /// In the order of their creation.
    static const std::vector<Ref<EventArea>>& Registry() { return *_registry; }

private:
    void OnCreate() override;
    void OnDestroy() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    bool IsVehicle(const Collider& other) const;

    Ref<Collider> _trigger;
    static inline GameStatic<std::vector<Ref<EventArea>>> _registry;
};

} // namespace tolvane
