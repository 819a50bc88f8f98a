#pragma once

#include "engine/input/InputAction.h"

#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane {

/// Actions that are switched on and off together.
struct InputActionMap {
    std::string name;
    std::deque<InputAction> actions;

    InputAction* Find(std::string_view action);
    void Enable();
    void Disable();
    /// True when any of its actions is.
    bool IsEnabled() const;
};

/// A family of devices that bindings are grouped by.
struct ControlScheme {
    std::string name;
    std::vector<std::string> requiredDevices;
};

/// An input-action asset: named maps of actions, read from JSON (see assets/input/). It owns its actions.
class InputActionSet {
public:
    /// Throws `std::exception` when the text is no valid asset.
    explicit InputActionSet(std::string_view json);

    const std::string& Name() const { return _name; }
    std::deque<InputActionMap>& Maps() { return _maps; }
    const std::vector<ControlScheme>& Schemes() const { return _schemes; }

    InputActionMap* FindMap(std::string_view map);
    const ControlScheme* FindScheme(std::string_view scheme) const;

    void Enable();
    void Disable();
    /// True when any of its maps is.
    bool IsEnabled() const;

    /// Listens only to the bindings of one control scheme; to all when it is empty.
    void RestrictToScheme(const std::string& scheme);

private:
    std::string _name;
    std::deque<InputActionMap> _maps;
    std::vector<ControlScheme> _schemes;
};

} // namespace tolvane
