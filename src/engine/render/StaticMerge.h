#pragma once

namespace tolvane {

class SceneObject;

/// Joins the static mesh renderers at and below `root` into one for each square cell of ground and each look (material,
/// layer, shadows and draw distance), on new children of `root`, and disables the originals. Renderers that have a
/// property block or belong to a LodGroup are left as they are. Returns how many renderers it made.
int MergeStaticMeshes(SceneObject& root, float cellSize = 64.0f);

} // namespace tolvane
