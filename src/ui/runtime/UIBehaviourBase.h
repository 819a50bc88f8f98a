#pragma once

#include "engine/canvas/CanvasRect.h"
#include "engine/core/Event.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <vector>

namespace tolvane {

/// Base of the runtime UI's components. T is the subclass. Its own object stays active while its content is switched.
template <class T>
class UIBehaviourBase : public Component {
public:
    Ref<CanvasRect> content; // a child; starts switched off

    /// Raised just before the content is switched.
    Event<> onContentActivating;
    Event<> onContentDeactivating;

    bool IsActive() const { return _isActive; }
    /// Those whose content is on, in the order in which it came on.
    static const std::vector<Ref<T>>& ActiveBehaviours() { return *_activeBehaviours; }

    virtual void ActivateContent() {
        onContentActivating();
        content->Object().SetActive(true);
        _isActive = true;
        if (std::ranges::count(*_activeBehaviours, GetBehaviour()) == 0) {
            _activeBehaviours->push_back(GetBehaviour());
        }
    }

    virtual void DeactivateContent() {
        onContentDeactivating();
        content->Object().SetActive(false);
        _isActive = false;
        std::erase(*_activeBehaviours, GetBehaviour());
    }

protected:
    Ref<T> GetBehaviour() { return static_cast<T*>(this); }

    void OnCreate() override { content->Object().SetActive(false); }
    void OnDestroy() override { std::erase(*_activeBehaviours, GetBehaviour()); }

private:
    static inline GameStatic<std::vector<Ref<T>>> _activeBehaviours;

    bool _isActive = false;
};

} // namespace tolvane
