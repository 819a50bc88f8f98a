#pragma once

#include "foundation/scopes/LifetimeScopeWrapper.h"

namespace tolvane {

/// The game's one scope: attribution, analytics, remote configuration, and the ads with their policy and gating.
/// It is created before everything else in the boot scene, and lasts to the end.
class MainLifetimeScope final : public LifetimeScopeWrapper<MainLifetimeScope> {
public:
    int ExecutionOrder() const override { return -1000; }

private:
    void OnCreate() override;
    void Configure(Container& builder) override;
};

} // namespace tolvane
