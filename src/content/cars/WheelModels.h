#pragma once

#include "content/cars/CarDesign.h"
#include "content/modelling/MeshBuilder.h"

#include <string>

namespace tolvane {

/// A rim of radius 1, from assets/cars/rims.json.
struct RimDesign {
    std::string name; // shown to the player
    Color color;      // as it comes
    int count = 5;    // how often the bars repeat
    float lip = 0.05f;
    float sink = 0.02f; // of the spokes behind the lip
    float dish = 0.15f; // how much more they sink towards the hub
    float hub = 0.24f;
    std::vector<std::vector<Vec3>> bars;  // each through points of (radius, offset to the side, half width)
    std::vector<std::vector<Vec3>> pairs; // bars that come with their mirror image

    void Describe(Fields& field);
};

/// The stock rim of each car, in the order of `VehicleID`. Every car can wear them all.
std::span<const RimDesign> RimDesigns();

// Each of these is a part of a right-hand wheel: the axle lies along x, and the face looks towards +x. Vertex colours
// are those of the trim material.

/// A rim of radius 1 whose lip lies at x = 0, in shades of white for a material to tint.
MeshBuilder ModelRim(const RimDesign& rim);
/// The tyre, and the dark drum that closes it behind the spokes.
MeshBuilder ModelTyre(const CarDesign& design);
MeshBuilder ModelBrakeDisc(const CarDesign& design);
/// In shades of white, behind the axle.
MeshBuilder ModelCaliper(const CarDesign& design);

/// The same two, in a few dozen triangles each, for a wheel seen from afar: the rim a dished disc.
MeshBuilder ModelCoarseRim(const RimDesign& rim);
MeshBuilder ModelCoarseTyre(const CarDesign& design);

/// A whole wheel in a few dozen triangles.
MeshBuilder ModelFarWheel(const CarDesign& design);

/// The radius and the x of the rim's lip on a car's wheel.
float RimRadius(const CarDesign& design);
float RimOffset(const CarDesign& design);

} // namespace tolvane
