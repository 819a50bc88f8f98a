/*
 * Builds maps of actions and a list of control schemes from JSON text, then finds them by name and
 * switches them as a group. The constructor does all the parsing and throws at the first thing it
 * cannot accept, so a finished set is complete. Enabling, disabling and restricting walk from the
 * set through its maps down to the actions, which hold the actual state.
 */
#include "engine/input/InputActionSet.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <stdexcept>

namespace tolvane {
namespace {

InputBinding ReadBinding(const nlohmann::json& json) {
    // Each field may be absent and then takes the default given here, but a value of the wrong
    // type makes the read throw.
    return {
        .positive = json.value("positive", ""),
        .negative = json.value("negative", ""),
        .up = json.value("up", ""),
        .down = json.value("down", ""),
        .deadZone = json.value("deadZone", 0.0f),
        .restZone = json.value("restZone", 0.0f),
        .scale = json.value("scale", 1.0f),
        .offset = json.value("offset", 0.0f),
        .oneSided = json.value("oneSided", false),
        .scheme = json.value("scheme", ""),
    };
}

InputAction::Kind ReadKind(const std::string& type) {
    if (type != "Button" && type != "Value") {
        throw std::runtime_error("unknown action type '" + type + "'");
    }
    return type == "Button" ? InputAction::Kind::Button : InputAction::Kind::Value;
}

// `nameOf` is a data member or getter that the search applies to each item. The first of several
// equal names wins, and the pointer leads into the container itself.
auto* FindByName(auto& items, std::string_view name, auto nameOf) {
    const auto found = std::ranges::find(items, name, nameOf);
    return found == items.end() ? nullptr : &*found;
}

} // namespace

InputAction* InputActionMap::Find(std::string_view action) {
    return FindByName(actions, action, &InputAction::Name);
}

void InputActionMap::Enable() {
    std::ranges::for_each(actions, &InputAction::Enable);
}

void InputActionMap::Disable() {
    // Listeners to `Canceled` run inside this call for the actions that are under way.
    std::ranges::for_each(actions, &InputAction::Disable);
}

bool InputActionMap::IsEnabled() const {
    return std::ranges::any_of(actions, &InputAction::IsEnabled);
}

InputActionSet::InputActionSet(std::string_view json) {
    const auto asset = nlohmann::json::parse(json);
    if (asset.at("version") != 1) {
        throw std::runtime_error("unknown version of the input-action asset");
    }
    _name = asset.at("name").get<std::string>();
    for (const auto& scheme : asset.at("controlSchemes")) {
        _schemes.push_back(
            {scheme.at("name").get<std::string>(), scheme.value("requiredDevices", std::vector<std::string>{})});
    }
    for (const auto& mapJson : asset.at("maps")) {
        InputActionMap& map = _maps.emplace_back();
        map.name = mapJson.at("name").get<std::string>();
        for (const auto& action : mapJson.at("actions")) {
            std::vector<InputBinding> bindings;
            std::ranges::transform(action.at("bindings"), std::back_inserter(bindings), ReadBinding);
            // The action is built in place, as it can be neither copied nor moved. A deque keeps
            // its address while growing at the end, and the list of enabled actions relies on that
            // address.
            map.actions.emplace_back(action.at("name").get<std::string>(),
                                     ReadKind(action.at("type").get<std::string>()), std::move(bindings));
        }
    }
}

InputActionMap* InputActionSet::FindMap(std::string_view map) {
    return FindByName(_maps, map, &InputActionMap::name);
}

const ControlScheme* InputActionSet::FindScheme(std::string_view scheme) const {
    return FindByName(_schemes, scheme, &ControlScheme::name);
}

void InputActionSet::Enable() {
    std::ranges::for_each(_maps, &InputActionMap::Enable);
}

void InputActionSet::Disable() {
    std::ranges::for_each(_maps, &InputActionMap::Disable);
}

bool InputActionSet::IsEnabled() const {
    return std::ranges::any_of(_maps, &InputActionMap::IsEnabled);
}

void InputActionSet::RestrictToScheme(const std::string& scheme) {
    for (InputActionMap& map : _maps) {
        for (InputAction& action : map.actions) {
            // Once a scheme is set, a binding that names none is skipped too, since the two names
            // must be equal.
            action.RestrictToScheme(scheme);
        }
    }
}

} // namespace tolvane
