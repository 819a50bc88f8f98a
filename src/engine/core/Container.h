#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace tolvane {

class Container;

/// Something that already exists and takes its services from a container.
class Injectable {
public:
    virtual void Inject(Container& container) = 0;

protected:
    ~Injectable() = default;
};

/// Single instances by type, each made when it is first asked for and owned by the container.
///
///     container.Register<AdConfigProvider, IAdConfigProvider>();
///     container.Register<AdGatingService, IAdGatingService>(
///         [](Container& c) { return std::make_shared<AdGatingService>(c.Resolve<IAdConfigProvider>()); });
///
/// Only the listed types are served, not their bases. What a container lacks, it asks of its parent.
class Container {
public:
    explicit Container(std::shared_ptr<Container> parent = nullptr);
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;
    ~Container();

    /// Serves one `Class` under its own type and under each interface. A later registration of a type wins.
    template <class Class, class... Interfaces>
    void Register(std::function<std::shared_ptr<Class>(Container&)> make) {
        Service& service = Add(typeid(Class), std::move(make));
        if constexpr (requires(Class& instance) { instance.Dispose(); }) {
            service.dispose = [](void* instance) { static_cast<Class*>(instance)->Dispose(); };
        }
        Expose<Class, Class>(service);
        (Expose<Class, Interfaces>(service), ...);
    }

    /// For a class whose constructor takes the container, or nothing.
    template <class Class, class... Interfaces>
    void Register() {
        Register<Class, Interfaces...>([](Container& container) {
            if constexpr (std::constructible_from<Class, Container&>) {
                return std::make_shared<Class>(container);
            } else {
                return std::make_shared<Class>();
            }
        });
    }

    /// Null when the type is not registered. Throws what the service's constructor throws, and on a cycle.
    void* TryResolve(const std::type_info& type);

    template <class T>
    T* TryResolve() {
        return static_cast<T*>(TryResolve(typeid(T)));
    }

    /// Throws when the type is not registered.
    template <class T>
    T& Resolve() {
        return *static_cast<T*>(Resolve(typeid(T)));
    }

    /// Ends the services, the youngest first, calling `Dispose()` on those that have it. Nothing resolves afterwards.
    void Dispose();

private:
    using Factory = std::function<std::shared_ptr<void>(Container&)>;

    struct Service {
        const std::type_info& type;
        Factory make;
        void (*dispose)(void*) = nullptr;
        std::shared_ptr<void> instance;
        bool beingMade = false;
    };

    struct Exposure {
        Service* service;
        void* (*cast)(void*);
    };

    template <class Class, class As>
    void Expose(Service& service) {
        const auto cast = [](void* instance) -> void* { return static_cast<As*>(static_cast<Class*>(instance)); };
        _exposures.insert_or_assign(typeid(As), Exposure{&service, cast});
    }

    Service& Add(const std::type_info& type, Factory make);
    void* Resolve(const std::type_info& type);
    void Make(Service& service);

    std::shared_ptr<Container> _parent;
    std::vector<std::unique_ptr<Service>> _services;
    std::vector<Service*> _made; // oldest first
    std::unordered_map<std::type_index, Exposure> _exposures;
};

} // namespace tolvane
