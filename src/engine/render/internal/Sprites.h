#pragma once

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace tolvane {

/// A shared two-sided unlit material with a white disc that fades towards its rim.
std::shared_ptr<Material> SoftDiscMaterial(Blend blend);

/// Adds a rectangle that shows a whole texture.
void AddSprite(Mesh& mesh, const Vec3& center, const Vec3& halfRight, const Vec3& halfUp, Color32 color);

} // namespace tolvane
