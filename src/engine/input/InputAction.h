#pragma once

#include "engine/core/Event.h"
#include "engine/input/InputBinding.h"

#include <string>
#include <vector>

namespace tolvane {

/// Something that the player can do, apart from the controls that do it. Poll it or listen to it.
///
///     _jump = std::make_unique<InputAction>("Jump", InputAction::Kind::Button,
///                                           std::vector{InputBinding::Key("Space")});
///     _jump->Enable();
///
/// Of several bindings the one pushed furthest wins. An action starts disabled, and reads zero while it is.
/// Its events fire at the start of a frame; a listener may enable, disable or destroy other actions.
class InputAction {
public:
    enum class Kind {
        Button, ///< Performed on a press, from 0.5; let go under 0.375. One held when the action is enabled does not
                ///< count.
        Value,  ///< Performed whenever the value changes to something other than zero.
    };

    InputAction(std::string name, Kind kind, std::vector<InputBinding> bindings);
    ~InputAction();
    InputAction(const InputAction&) = delete;
    InputAction& operator=(const InputAction&) = delete;

    const std::string& Name() const { return _name; }
    Kind Type() const { return _kind; }
    const std::vector<InputBinding>& Bindings() const { return _bindings; }

    void Enable();
    /// Cancels the action when it is under way.
    void Disable();
    bool IsEnabled() const { return _enabled; }

    /// Listens only to the bindings of one control scheme; to all when it is empty.
    void RestrictToScheme(std::string scheme) { _scheme = std::move(scheme); }

    float Value() const { return Vector().x; }
    Vec2 Vector() const;

    Event<> Started;
    Event<> Performed;
    Event<> Canceled;

private:
    friend class InputSystem;

    static void UpdateAll();
    void Update();
    /// For a button, by whether it is pressed now.
    bool IsActuated(Vec2 value) const;

    std::string _name;
    Kind _kind;
    std::vector<InputBinding> _bindings;
    mutable std::vector<InputBinding::Found> _found; // one for each binding
    std::string _scheme;
    Vec2 _lastValue{0.0f};
    bool _enabled = false;
    bool _underWay = false;
    bool _pressed = false; // actuated by the last update
};

} // namespace tolvane
