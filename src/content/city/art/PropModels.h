#pragma once

#include "content/city/CityPlan.h"
#include "content/modelling/MeshBuilder.h"

#include <vector>

namespace tolvane::props {

/// A loose piece of a knocked-down prop, modelled about its own centre.
struct PropPiece {
    MeshBuilder mesh;
    Vec3 center;       // from the prop's foot, at rest
    Vec3 size;         // of its box collider
    float mass = 4.0f; // kg
};

/// One kind of prop, standing on the origin and facing +Z: the pieces it breaks into, which together make its intact
/// look, and what stays on the ground once the pieces are cleared.
struct PropArt {
    std::vector<PropPiece> pieces;
    MeshBuilder remnant;
    Vec3 size; // of the trigger that the car drives into, standing on the foot
};

/// Made on first use, and kept.
const PropArt& Art(PropPlace::Kind kind);

} // namespace tolvane::props
