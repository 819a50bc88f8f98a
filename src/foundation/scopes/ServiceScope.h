#pragma once

#include "engine/core/Container.h"
#include "engine/core/Transient.h"
#include "engine/scene/Component.h"

#include <memory>
#include <typeinfo>

namespace tolvane {

/// A component that owns a container for as long as it lives, and is listed in InjectHelper under its scope class
/// meanwhile. Derive from LifetimeScopeWrapper<T>.
class ServiceScope : public Component {
public:
    /// Null before the creation hook, and after `Dispose`.
    Container* GetContainer() const { return _container.get(); }
    /// Ends the services.
    virtual void Dispose();

protected:
    explicit ServiceScope(const std::type_info& scopeType) : _scopeType(scopeType) {}

    /// Builds the container, injects the components that wait for this scope class, and takes the place of any other
    /// scope of the class. When an injection throws, so does this, and the scope stays unlisted.
    void OnCreate() override;
    void OnDestroy() override;

    /// Registers the scope's services.
    virtual void Configure(Container& /*builder*/) {}
    /// The scope that is asked for what this one lacks.
    virtual Ref<ServiceScope> FindParent() const { return {}; }

private:
    const std::type_info& _scopeType;
    Transient<std::shared_ptr<Container>> _container;
};

} // namespace tolvane
