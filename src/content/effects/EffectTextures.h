#pragma once

#include <memory>

namespace tolvane {

class Texture;

/// White pictures whose alpha shapes an effect; the particle's or material's colour tints them.
namespace effect_textures {

/// A billow of smoke or dust, lit from above.
std::shared_ptr<Texture> Puff();
/// A bright core that fades to nothing.
std::shared_ptr<Texture> Glow();
/// The print of a sliding tyre: grooves along v, soft shoulders across u.
std::shared_ptr<Texture> Tread();

} // namespace effect_textures
} // namespace tolvane
