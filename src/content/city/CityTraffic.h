#pragma once

namespace tolvane {

class SceneObject;
class Traffic;

/// The city's traffic with its pool of car models, on a new child of `parent`. It is not started.
Traffic& AddCityTraffic(SceneObject& parent);

/// The plan's parked cars, which look like the traffic's and give way when they are hit.
void AddParkedCars(SceneObject& parent);

} // namespace tolvane
