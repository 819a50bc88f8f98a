#pragma once

#include "engine/render/Atmosphere.h"
#include "engine/scene/Component.h"

namespace tolvane {

/// Gives its scene an atmosphere. The one enabled last holds; without any it is the default afternoon.
class Environment final : public Component {
public:
    explicit Environment(Atmosphere authored = {}) : atmosphere(std::move(authored)) {}

    Atmosphere atmosphere;

    static const Atmosphere& Current();

private:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace tolvane
