#include "engine/core/Container.h"

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"

#include <stdexcept>

namespace tolvane {

Container::Container(std::shared_ptr<Container> parent) : _parent(std::move(parent)) {}

Container::~Container() {
    Dispose();
}

void* Container::TryResolve(const std::type_info& type) {
    const auto found = _exposures.find(type);
    if (found == _exposures.end()) {
        return _parent ? _parent->TryResolve(type) : nullptr;
    }
    const auto [service, cast] = found->second;
    if (!service->instance) {
        Make(*service);
    }
    return cast(service->instance.get());
}

void Container::Dispose() {
    _exposures.clear();
    _parent.reset();
    while (!_made.empty()) {
        Service& service = *_made.back();
        _made.pop_back();
        try {
            if (service.dispose) {
                service.dispose(service.instance.get());
            }
        } catch (const std::exception& error) {
            Log::Error("[Container] Disposing {} failed: {}", FullTypeName(service.type), error.what());
        }
        service.instance.reset();
    }
}

Container::Service& Container::Add(const std::type_info& type, Factory make) {
    return *_services.emplace_back(new Service{.type = type, .make = std::move(make)});
}

void* Container::Resolve(const std::type_info& type) {
    void* instance = TryResolve(type);
    if (!instance) {
        throw std::runtime_error(fmt::format("{} is not registered", FullTypeName(type)));
    }
    return instance;
}

void Container::Make(Service& service) {
    if (service.beingMade) {
        throw std::runtime_error(fmt::format("{} depends on itself", FullTypeName(service.type)));
    }
    service.beingMade = true;
    try {
        service.instance = service.make(*this);
    } catch (...) {
        service.beingMade = false;
        throw;
    }
    service.beingMade = false;
    if (service.instance) {
        _made.push_back(&service);
    }
}

} // namespace tolvane
