#pragma once

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"

/// Finding and calling the handlers of `CanvasPointer.h`.
namespace tolvane::PointerTargets {

/// Calls each enabled handler of that kind on the object, in component order. What a handler throws is logged.
template <class Handler, class Call>
void Send(const Ref<SceneObject>& object, const Call& call) {
    // By index, since a handler may add components.
    for (std::size_t i = 0; object && i < object->Components().size(); ++i) {
        Component& component = *object->Components()[i];
        auto* handler = dynamic_cast<Handler*>(&component);
        if (handler && component.IsActiveAndEnabled()) {
            try {
                call(*handler);
            } catch (...) {
                Log::Exception("A pointer handler");
            }
        }
    }
}

/// The nearest of the object and its ancestors that has an enabled handler of that kind.
template <class Handler>
Ref<SceneObject> FindOwner(Ref<SceneObject> object) {
    for (; object; object = object->Parent()) {
        bool hasHandler = false;
        Send<Handler>(object, [&hasHandler](Handler&) { hasHandler = true; });
        if (hasHandler) {
            return object;
        }
    }
    return {};
}

} // namespace tolvane::PointerTargets
