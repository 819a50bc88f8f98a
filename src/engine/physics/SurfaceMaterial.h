#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace tolvane {

/// What a collider is made of. Kept by `std::shared_ptr`, and told apart by identity.
///
/// Friction and bounce act between colliders: the lower friction and the mean bounce count. A wheel ignores both and
/// only reports the material that it stands on.
struct SurfaceMaterial {
    std::string name;
    float friction = 0.6f;
    float bounce = 0.0f; // 0..1

    /// The one shared material of this name, made with the defaults on first use. This is how a road and the table
    /// that says how tyres grip on it come to mean the same thing.
    static std::shared_ptr<SurfaceMaterial> Named(std::string_view name);
};

} // namespace tolvane
