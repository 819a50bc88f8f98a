#pragma once

#include "engine/scene/Component.h"

#include <string_view>

namespace tolvane {

/// A component that native code sends messages to, by the name of its object.
class NativeReceiver : public Component {
protected:
    /// Starts listening.
    void OnCreate() override;
    virtual void OnMessage(std::string_view method, const std::string& text) = 0;
};

} // namespace tolvane
