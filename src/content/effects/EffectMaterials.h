#pragma once

#include <memory>

namespace tolvane {

class Material;

/// The looks of particles and marks. Those for particles are white and shared; a particle's colour tints them.
namespace EffectMaterials {

/// A billow of smoke or dust, lit from above.
std::shared_ptr<Material> Smoke();
/// The same, for upright particles that start on the ground: it fills only the upper half of the square, so that the
/// ground cuts no edge into it.
std::shared_ptr<Material> GroundSmoke();
/// A glow that adds up to white where it overlaps.
std::shared_ptr<Material> Flame();
/// The same, and bright enough to show in daylight on its own.
std::shared_ptr<Material> Spark();
/// The print of a sliding tyre: grooves along v, soft shoulders across u.
std::shared_ptr<Material> Skidmark(float darkness);

} // namespace EffectMaterials
} // namespace tolvane
