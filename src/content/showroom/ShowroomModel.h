#pragma once

#include "content/modelling/MeshBuilder.h"
#include "engine/render/Atmosphere.h"

namespace tolvane {

class Texture;

/// The geometry of the showroom: a twelve-sided hall around the origin, with its floor at y = 0.
struct ShowroomModel {
    static constexpr float Radius = 11.0f; // m, to the middle of a wall
    static constexpr float TurntableRadius = 3.2f;

    MeshBuilder walls;     // with their lamps; the light on them is painted into the vertex colours
    MeshBuilder furniture; // to be lit; vertex alpha is gloss
    MeshBuilder floor;
    MeshBuilder turntable;
    std::shared_ptr<Texture> floorTexture;
    Atmosphere atmosphere; // has a strip for each lamp that the paint should mirror
};

ShowroomModel ModelShowroom();

} // namespace tolvane
