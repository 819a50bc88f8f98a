#pragma once

namespace tolvane {

class SceneObject;
class Traffic;

/// The city's traffic with its pool of car models, on a new child of `parent`. It is not started.
Traffic& AddCityTraffic(SceneObject& parent);

} // namespace tolvane
