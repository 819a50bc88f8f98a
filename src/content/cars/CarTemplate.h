#pragma once

namespace tolvane {

struct CarSpec;
class SceneObject;

/// Makes `root` a whole car: chassis, body, lights, sounds and behaviours. `root` is a template's, or inactive.
void BuildCarTemplate(SceneObject& root, const CarSpec& spec);

/// Registers all that cars need: the shared settings and effects, and the `VehicleContainer` with a template for each.
void RegisterCarTemplates();

} // namespace tolvane
