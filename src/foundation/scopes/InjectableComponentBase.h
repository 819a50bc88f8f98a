#pragma once

#include "foundation/scopes/InjectHelper.h"

namespace tolvane {

/// Base of a component whose `Inject(Container&)` runs as soon as both it and a scope of class TScope exist.
template <class TScope>
class InjectableComponentBase : public Component, public IInjectableBehaviour {
public:
    const std::type_info* SubscribedLifeTimeScopeType() const override { return &typeid(TScope); }

protected:
    void OnCreate() override { InjectHelper::Inject(*this, *this); }
    void OnDestroy() override { InjectHelper::Deinject(*this, *this); }
};

} // namespace tolvane
