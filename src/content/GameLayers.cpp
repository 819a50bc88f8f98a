/*
 * Names the physics layers and switches off chosen collision pairs; Game's constructor runs it
 * before the scenes are registered and the boot scene loads.
 */
#include "content/GameLayers.h"

#include "engine/physics/Physics.h"

namespace tolvane::GameLayers {

void Configure() {
    const std::pair<int, const char*> names[] = {
        {IgnoredByRays, "IgnoredByRays"},
        {Building, "Building"},
        {Obstacle, "Obstacle"},
        {Prop, "Vexo_Prop"},
        {Road, "Road"},
        {Vehicle, "Vexo_Vehicle"},
        {Wheel, "Vexo_WheelCollider"},
        {DetachablePart, "Vexo_DetachablePart"},
        {Character, "Character"},
        {Terrain, "Terrain"},
        {Traffic, "Traffic"},
        {LevelPiece, "LevelPiece"},
        {Coin, "Coin"},
        {Foliage, "Foliage"},
    };
    for (const auto& [layer, name] : names) {
        Layers::SetName(layer, name);
    }
    // Only the Wheel layer is changed here; Vehicle keeps its existing setting against Prop and
    // Character.
    for (const int loose : {Prop, DetachablePart, Character}) {
        Physics::SetLayersCollide(Wheel, loose, false);
    }
    Physics::SetLayersCollide(Vehicle, DetachablePart, false);
    // Runs over every layer index, Foliage's own included, so a layer added later within
    // Layers::Count is covered without an edit here.
    for (int layer = 0; layer < Layers::Count; ++layer) {
        Physics::SetLayersCollide(Foliage, layer, false);
    }
}

} // namespace tolvane::GameLayers
