#pragma once

#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "engine/scene/System.h"
#include "engine/tween/internal/TweenClip.h"

#include <optional>

namespace tolvane {

class SceneObject;

/// A clip that plays by itself, with what ties it to the scene.
struct RunningTween {
    std::shared_ptr<TweenClip> clip = std::make_shared<TweenClip>(); // null once a sequence has taken it
    bool unscaled = false;
    Ref<const EngineObject> target;
    Ref<const SceneObject> activeOwner;
    std::optional<TaskSource<>> ending;

    bool IsLive() const { return clip && !clip->IsKilled(); }
    void Advance();
    void Complete();
    void Kill();

private:
    void MoveTo(double position);
};

/// Owns and steps the tweens, in the order of their making.
class TweenPlayer final : public System {
public:
    std::vector<std::shared_ptr<RunningTween>> tweens;

private:
    void Run(Phase phase) override;
};

} // namespace tolvane
