#pragma once

#include "engine/scene/Component.h"

#include <memory>
#include <vector>

namespace tolvane {

class MicroGoalCardWidget;
class MicroGoalManager;
struct MicroGoalDefinition;

/// The HUD's row of goal cards: card i shows slot i of the manager. It binds itself while enabled and, on binding,
/// shows the goals that run now without replaying their entrances. The HUD outlives the city, and a view hidden by its
/// animation stays enabled, so a panel without a live wired manager follows the city's current one from visit to
/// visit.
class MicroGoalPanelWidget final : public Component {
public:
    Ref<MicroGoalManager> manager;
    std::vector<Ref<MicroGoalCardWidget>> cards;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    MicroGoalCardWidget* Card(int slot) const;
    /// Binds to the manager it should show, when that is another than the bound one.
    void Follow();
    void Bind();
    void Unbind();
    void Synchronise();

    Ref<MicroGoalManager> _bound;
};

} // namespace tolvane
