#include "engine/input/InputAction.h"

#include "engine/core/Log.h"
#include "engine/input/internal/DeviceState.h"

#include <algorithm>

namespace tolvane {
namespace {

/// An action that leaves only blanks its place, since the list may be being walked.
std::vector<InputAction*> enabledActions;

void Delist(InputAction* action) {
    std::ranges::replace(enabledActions, action, nullptr);
}

} // namespace

InputAction::InputAction(std::string name, Kind kind, std::vector<InputBinding> bindings)
    : _name(std::move(name)), _kind(kind), _bindings(std::move(bindings)) {}

InputAction::~InputAction() {
    Delist(this);
}

void InputAction::Enable() {
    if (std::exchange(_enabled, true)) {
        return;
    }
    _lastValue = _kind == Kind::Button ? Vector() : Vec2(0.0f);
    if (const auto blank = std::ranges::find(enabledActions, nullptr); blank != enabledActions.end()) {
        *blank = this;
    } else {
        enabledActions.push_back(this);
    }
}

void InputAction::Disable() {
    _enabled = false;
    Delist(this);
    if (std::exchange(_underWay, false)) {
        Canceled();
    }
}

Vec2 InputAction::Vector() const {
    Vec2 furthest{0.0f};
    if (!_enabled) {
        return furthest;
    }
    for (const InputBinding& binding : _bindings) {
        if (_scheme.empty() || binding.scheme == _scheme) {
            const Vec2 value = binding.Read();
            furthest = math::LengthSquared(value) > math::LengthSquared(furthest) ? value : furthest;
        }
    }
    return furthest;
}

void InputAction::UpdateAll() {
    // By index, because a listener may enable further actions.
    for (size_t i = 0; i < enabledActions.size(); ++i) {
        try {
            if (enabledActions[i] != nullptr) {
                enabledActions[i]->Update();
            }
        } catch (...) {
            Log::Exception("InputAction");
        }
    }
}

void InputAction::Update() {
    const Vec2 value = Vector();
    const Vec2 before = std::exchange(_lastValue, value);
    if (!IsActuated(value)) {
        if (std::exchange(_underWay, false)) {
            Canceled();
        }
        return;
    }
    if (_kind == Kind::Button ? IsActuated(before) : value == before) {
        return;
    }
    if (!std::exchange(_underWay, true)) {
        Started();
    }
    if (_underWay) {
        Performed();
    }
}

bool InputAction::IsActuated(Vec2 value) const {
    return _kind == Kind::Button ? glm::length(value) >= DeviceState::HeldThreshold : value != Vec2(0.0f);
}

} // namespace tolvane
