#pragma once

#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"

#include <functional>
#include <memory>
#include <vector>

namespace tolvane {

/// One tween or sequence on its own time line. It knows nothing of frames: it shows the time it is given.
/// A callback may kill the clip, or any other; nothing of a killed clip runs after its kill callback, and nothing at
/// all once it is orphaned.
class TweenClip {
public:
    static constexpr int Endless = -1;

    struct Part {
        double start; // s
        std::shared_ptr<TweenClip> clip;
    };

    struct Callbacks {
        std::function<void()> begin; // once, when the delay is over
        std::function<void(float)> apply;
        std::function<void()> looped;
        std::function<void()> completed;
        std::function<void()> killed;
    };

    double delay = 0.0;    // s
    double duration = 0.0; // s, of one loop
    int loops = 1;
    bool backAndForth = false;
    Ease ease = Ease::OutQuad;
    Callbacks callbacks;
    std::vector<Part> parts;
    const TweenClip* sequence = nullptr; // that this is a part of
    std::vector<Ref<const EngineObject>> owners;

    /// With the delay and all loops.
    double Length() const;
    double Position() const { return _position; }
    bool IsFinished() const { return _finished; }
    bool IsKilled() const { return _killed; }
    /// One of the owners of the outermost clip has been destroyed.
    bool IsOrphaned() const;

    void MoveTo(double position);
    /// Silently: no callback runs.
    void Abandon();
    void Kill();

private:
    void FinishLoop();
    void Show(double share);
    void Rewind();
    void Run(const std::function<void()>& callback) const;
    bool IsSilent() const { return _killed || IsOrphaned(); }
    bool IsReturning() const { return backAndForth && _loop % 2 == 1; }

    double _position = 0.0;
    long _loop = 0;
    bool _begun = false;
    bool _entered = false;
    bool _finished = false;
    bool _killed = false;
};

} // namespace tolvane
