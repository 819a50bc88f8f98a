#pragma once

#include "content/cars/CarDesign.h"
#include "content/modelling/MeshBuilder.h"

#include <string>

namespace tolvane {

/// One rim for each car, in the order of `VehicleID`; every car can wear them all.
inline constexpr int RimCount = 15;

struct RimStyle {
    std::string name; // shown to the player
    Color color;      // as it comes
};

RimStyle RimStyleOf(int rim);

// Each of these is a part of a right-hand wheel: the axle lies along x, and the face looks towards +x. Vertex colours
// are those of the trim material.

/// A rim of radius 1 whose lip lies at x = 0, in shades of white for a material to tint.
MeshBuilder ModelRim(int rim);
/// The tyre, and the dark drum that closes it behind the spokes.
MeshBuilder ModelTyre(const CarDesign& design);
MeshBuilder ModelBrakeDisc(const CarDesign& design);
/// In shades of white, behind the axle.
MeshBuilder ModelCaliper(const CarDesign& design);
MeshBuilder ModelSpareWheel(const CarDesign& design);
/// A whole wheel in a few dozen triangles.
MeshBuilder ModelFarWheel(const CarDesign& design);

/// The radius and the x of the rim's lip on a car's wheel.
float RimRadius(const CarDesign& design);
float RimOffset(const CarDesign& design);

} // namespace tolvane
