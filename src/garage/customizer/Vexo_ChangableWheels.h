#pragma once

#include <memory>
#include <string_view>
#include <vector>

namespace tolvane {

class ObjectTemplate;

/// The package's catalogue of wheels that a customizer can mount, by index.
struct Vexo_ChangableWheels {
    static constexpr std::string_view ResourcePath = "Vexo Assets/Vexo_ChangableWheels";

    struct ChangableWheels {
        std::shared_ptr<ObjectTemplate> wheel; // a wheel model to copy
    };

    std::vector<ChangableWheels> wheels;

    /// Loaded on first use; null while the resource is missing.
    static const Vexo_ChangableWheels* Instance();
    static void ResetInstance();
};

} // namespace tolvane
