#include "foundation/scopes/ServiceScope.h"

#include "foundation/scopes/InjectHelper.h"
#include "foundation/scopes/ServiceLocator.h"

namespace tolvane {

void ServiceScope::Dispose() {
    // Taken away first, so that a service that looks another up while it ends is not handed one that has ended.
    if (const std::shared_ptr<Container> container = std::move(_container)) {
        ServiceLocator::ClearCache(); // child scopes may have answered with these services too
        container->Dispose();
    }
}

void ServiceScope::OnCreate() {
    const Ref<ServiceScope> parent = FindParent();
    _container = std::make_shared<Container>(parent ? parent->_container : std::shared_ptr<Container>());
    Configure(*_container);
    InjectHelper::AddScope(_scopeType, *this);
}

void ServiceScope::OnDestroy() {
    Dispose();
    InjectHelper::RemoveScope(_scopeType, *this);
}

} // namespace tolvane
