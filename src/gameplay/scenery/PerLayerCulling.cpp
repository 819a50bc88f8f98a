/*
 * Translates layer names into indexes and hands the camera on the same object a complete set of
 * culling distances, replacing its previous one.
 */
#include "gameplay/scenery/PerLayerCulling.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"

namespace tolvane {

void PerLayerCulling::Apply() const {
    Camera* const camera = Object().GetComponent<Camera>();
    if (!camera) {
        Log::Error("[PerLayerCulling] {} has no camera to cull for.", Name());
        return;
    }
    // Layers without a setting stay at 0, unknown names are skipped, and the last setting wins
    // when a layer is listed twice.
    std::array<float, Layers::Count> distances{};
    for (const LayerCullSetting& setting : settings) {
        if (const std::optional<int> layer = Layers::Find(setting.layerName)) {
            distances[*layer] = setting.distance;
        }
    }
    camera->layerDistances = distances;
    camera->sphericalLayerDistances = sphericalCulling;
}

} // namespace tolvane
