#include "engine/input/InputAction.h"

#include "engine/core/Log.h"
#include "engine/input/internal/DeviceState.h"

#include <algorithm>

namespace tolvane {
namespace {

/// A button pressed at `DeviceState::HeldThreshold` lets go only under this, so that a stick or trigger that wobbles
/// about the press point presses once, not again and again.
constexpr float ReleaseThreshold = 0.375f;

/// An action that leaves only blanks its place, since the list may be being walked.
std::vector<InputAction*> enabledActions;

void Delist(InputAction* action) {
    std::ranges::replace(enabledActions, action, nullptr);
}

} // namespace

InputAction::InputAction(std::string name, Kind kind, std::vector<InputBinding> bindings)
    : _name(std::move(name)), _kind(kind), _bindings(std::move(bindings)), _found(_bindings.size()) {}

InputAction::~InputAction() {
    Delist(this);
}

void InputAction::Enable() {
    if (std::exchange(_enabled, true)) {
        return;
    }
    _lastValue = _kind == Kind::Button ? Vector() : Vec2(0.0f);
    _pressed = IsActuated(_lastValue);
    if (const auto blank = std::ranges::find(enabledActions, nullptr); blank != enabledActions.end()) {
        *blank = this;
    } else {
        enabledActions.push_back(this);
    }
}

void InputAction::Disable() {
    _enabled = false;
    _pressed = false;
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
    for (std::size_t i = 0; i < _bindings.size(); ++i) {
        const InputBinding& binding = _bindings[i];
        if (_scheme.empty() || binding.scheme == _scheme) {
            const Vec2 value = binding.Read(_found[i]);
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
    const bool wasPressed = std::exchange(_pressed, IsActuated(value));
    if (!_pressed) {
        if (std::exchange(_underWay, false)) {
            Canceled();
        }
        return;
    }
    if (_kind == Kind::Button ? wasPressed : value == before) {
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
    if (_kind == Kind::Value) {
        return value != Vec2(0.0f);
    }
    return glm::length(value) >= (_pressed ? ReleaseThreshold : DeviceState::HeldThreshold);
}

} // namespace tolvane
