#pragma once

#include "engine/scene/Component.h"

#include <memory>
#include <vector>

namespace tolvane {

class MicroGoalCardWidget;
class MicroGoalManager;
struct MicroGoalDefinition;

/// The HUD's row of goal cards: card i shows slot i of the manager. It binds itself while enabled and, on enabling,
/// shows the goals that run now without replaying their entrances. The HUD outlives the city, so a panel without a
/// wired manager binds to the city's current one.
class MicroGoalPanelWidget final : public Component {
public:
    Ref<MicroGoalManager> manager;
    std::vector<Ref<MicroGoalCardWidget>> cards;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    MicroGoalCardWidget* Card(int slot) const;
    void Bind();
    void Unbind();
    void Synchronise();

    Ref<MicroGoalManager> _bound;
};

} // namespace tolvane
