#pragma once

#include "engine/scene/Component.h"

#include <string>
#include <vector>

namespace tolvane {

/// How far one layer is drawn.
struct LayerCullSetting {
    std::string layerName;
    float distance = 0.0f; // m; 0 keeps the camera's far plane
};

/// Gives the camera on its object a draw distance for each named layer, once, when it starts.
class PerLayerCulling final : public Component {
public:
    std::vector<LayerCullSetting> settings; // a later one for the same layer wins; unknown names are passed over
    bool sphericalCulling = true;

    void Apply() const;

private:
    void OnStart() override { Apply(); }
};

} // namespace tolvane
