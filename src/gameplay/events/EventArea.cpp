/*
 * Reports the player's car to the EventManager as it enters and leaves a trigger, and keeps a
 * shared list of areas. Only OnDestroy takes an area off that list, so areas that are switched off
 * stay on it and SetAllActive can switch them on again.
 */
#include "gameplay/events/EventArea.h"

#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "gameplay/events/EventManager.h"

#include <algorithm>

namespace tolvane {

void EventArea::OnCreate() {
    _trigger = Object().GetComponent<Collider>();
    if (_trigger) {
        _trigger->SetTrigger(true);
    }
    const Ref<EventArea> self(this);
    if (std::ranges::find(*_registry, self) == _registry->end()) {
        _registry->push_back(self);
    }
}

void EventArea::OnDestroy() {
    // Also sweeps out references whose area is already gone.
    std::erase_if(*_registry, [this](const Ref<EventArea>& area) { return !area || area.Get() == this; });
}

bool EventArea::IsVehicle(const Collider& other) const {
    // The tag is read from the root, so any collider of the car counts. Both trigger handlers rely
    // on the Exists check before using the manager.
    return other.Object().Root().Tag() == vehicleTag && EventManager::Exists();
}

void EventArea::OnTriggerEnter(Collider& other) {
    if (IsVehicle(other)) {
        EventManager::Instance()->NotifyAreaEntered(this);
    }
}

void EventArea::OnTriggerExit(Collider& other) {
    if (IsVehicle(other)) {
        EventManager::Instance()->NotifyAreaExited(this);
    }
}

bool EventArea::ContainsPoint(const Vec3& worldPoint) const {
    if (!_trigger || !_trigger->IsEnabled() || !Object().IsActiveInHierarchy()) {
        return false;
    }
    // Compares squares: 0.08 m off gives 0.0064 and passes, 0.12 m gives 0.0144 and fails.
    return math::LengthSquared(_trigger->ClosestPoint(worldPoint) - worldPoint) <= 0.01f;
}

void EventArea::SetAllActive(bool active) {
    for (const Ref<EventArea>& area : *_registry) {
        if (area && area->Object().IsActive() != active) {
            area->Object().SetActive(active);
        }
    }
}

} // namespace tolvane
