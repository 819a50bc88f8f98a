#pragma once

#include "engine/scene/Component.h"

#include <vector>

namespace tolvane {

class SceneObject;

/// Shows its objects, each time it is enabled, only while cars are driven by the touch controls: a stick and buttons
/// that are made for thumbs, where a keyboard does the same.
class TouchControlsOnly final : public Component {
public:
    std::vector<Ref<SceneObject>> objects;

private:
    void OnEnable() override;
};

} // namespace tolvane
