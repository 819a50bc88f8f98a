#pragma once

#include "content/scenes/ShellResources.h"
#include "engine/core/Provider.h"
#include "engine/storage/CredentialStore.h"
#include "engine/storage/PreferenceStore.h"
#include "services/device/LocalDevice.h"
#include "services/http/CurlHttpClient.h"
#include "support/EngineTest.h"
#include "vehicles/behaviours/VehicleContainer.h"

namespace tolvane {

/// An engine with the shell's providers and resources, and a list of three cars that have no templates.
class ShellTest : public EngineTest {
protected:
    ShellTest() { Furnish(); }

    /// The next run of the game, that many seconds later.
    void Restart(double utcShift = 0.0, std::string_view configUrl = {}) {
        RestartEngine(utcShift);
        Furnish(configUrl);
    }

    static PreferenceStore& Store() { return PreferenceStore::Current(); }

    /// Creates the component once `author` has set its fields.
    template <class T>
    static T& Add(const std::function<void(T&)>& author = {}) {
        SceneObject& object = SceneObject::Create(TypeName<T>(), false);
        T& component = object.AddComponent<T>();
        if (author) {
            author(component);
        }
        object.SetActive(true);
        return component;
    }

    std::shared_ptr<LocalDevice> device;

private:
    void Furnish(std::string_view configUrl = {}) {
        device = std::make_shared<LocalDevice>();
        Provider<Device>::Install(device);
        Provider<HttpClient>::Install(std::make_shared<CurlHttpClient>());
        RegisterShellResources(configUrl, "live");
        VehicleContainer::Register([] {
            auto registry = std::make_shared<VehicleContainer>();
            for (const VehicleID id : {VehicleID::RX7, VehicleID::Supra, VehicleID::G63}) {
                registry->vehicles.push_back({.ID = id});
            }
            return registry;
        });
    }
};

} // namespace tolvane
