#pragma once

#include "engine/math/Color.h"

#include <memory>

namespace tolvane {

class Material;

/// What cars are drawn with. Those without arguments are shared by all cars, so never write to them.
namespace CarMaterials {

std::shared_ptr<Material> Paint(Color color, bool isMetallic);
/// Takes its colour from the vertices, and its gloss from their alpha.
std::shared_ptr<Material> Trim();
std::shared_ptr<Material> Glass();
std::shared_ptr<Material> Seam();
std::shared_ptr<Material> Rim(Color color);
std::shared_ptr<Material> Caliper(Color color);
/// A lamp that is on.
std::shared_ptr<Material> Glow(Color color);
/// A lamp that is off until its emission is set.
std::shared_ptr<Material> Lens(Color color);
std::shared_ptr<Material> Plate();
std::shared_ptr<Material> ContactShadow();
std::shared_ptr<Material> Neon();
/// The soft halo of a lamp.
std::shared_ptr<Material> Flare(Color color);

} // namespace CarMaterials

} // namespace tolvane
