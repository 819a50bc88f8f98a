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
std::shared_ptr<Material> Rim(Color color);
std::shared_ptr<Material> Caliper(Color color);
std::shared_ptr<Material> Lens(Color color, Color glow);
std::shared_ptr<Material> ContactShadow();
std::shared_ptr<Material> Neon();
/// The soft halo of a lamp.
std::shared_ptr<Material> Flare(Color color);

} // namespace CarMaterials

} // namespace tolvane
