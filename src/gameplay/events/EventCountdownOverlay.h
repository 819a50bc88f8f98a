#pragma once

#include "engine/async/Task.h"
#include "engine/math/Color.h"
#include "ui/navigation/OverlayBase.h"

#include <functional>

namespace tolvane {

class Label;

/// The 3-2-1-GO! before a run: each number punches in, "GO!" flashes and the overlay goes. It shows and hides itself;
/// all its timing is unscaled.
class EventCountdownOverlay final : public OverlayBase {
public:
    /// The colours of a number or of "GO!": a diagonal gradient on the face, and an outline.
    struct Style {
        Color faceStart;
        Color faceEnd;
        Color outline;
    };
    static constexpr Style High{Color::Hex(0xD21F26), Color::Hex(0xDEBC42), Color::Hex(0xFFE27D)}; // above 2
    static constexpr Style Mid{Color::Hex(0xCAE64C), Color::Hex(0xDCD70B), Color::Hex(0xFFEBA4)};  // 2 and 1
    static constexpr Style Go{Color::Hex(0x5EEB54), Color::Hex(0x0DE5CD), Color::Hex(0xFFEBA4)};

    Ref<Label> countdownText;
    float goFlashSeconds = 0.42f; // that "GO!" stays after its punch
    float numberPunchScale = 1.5f;
    float goPunchScale = 1.8f;
    float punchDuration = 0.19f; // s
    float stepSeconds = 1.0f;    // from one number to the next

    /// Counts down from `fromSeconds`. `onStep(number, stepSeconds)` comes with each number, `onGo` with "GO!".
    Task<> PlayAsync(int fromSeconds, CancellationToken token, std::function<void(int, float)> onStep,
                     std::function<void()> onGo);
    bool ShouldRestoreAfterSuppression() const override { return _playing; }
    bool IsPlaying() const { return _playing; }

    void SetNumber(int number);
    void SetGo();
    void ApplyStyle(const Style& style);
    Task<> PunchAsync(float startScale, CancellationToken token);
    static float EaseOutBack(float t);

private:
    Task<> Play(int fromSeconds, CancellationToken token, std::function<void(int, float)> onStep,
                std::function<void()> onGo);

    bool _playing = false;
};

} // namespace tolvane
