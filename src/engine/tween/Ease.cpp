/*
 * Computes easing curves and the swing of a punch as pure functions of time. Each curved family is
 * written once, as its slow start; Out mirrors it and InOut joins both forms. PunchOffset uses the
 * sine curves to run between its turning points.
 */
#include "engine/tween/Ease.h"

#include "engine/math/Math.h"

#include <algorithm>

namespace tolvane {
namespace {

float Sine(float t) {
    return 1.0f - std::cos(t * math::Pi * 0.5f);
}

float Quad(float t) {
    return t * t;
}

float Cubic(float t) {
    return t * t * t;
}

// Dips to about -0.1 near t = 0.42 before it rises to 1.
float Back(float t) {
    constexpr float Overshoot = 1.70158f;
    return t * t * ((Overshoot + 1.0f) * t - Overshoot);
}

float Out(float (*in)(float), float t) {
    return 1.0f - in(1.0f - t);
}

float InOut(float (*in)(float), float t) {
    // The halves meet at 0.5: Quad gives 0.125 at t = 0.25 and 0.875 at t = 0.75.
    return t < 0.5f ? 0.5f * in(2.0f * t) : 0.5f + 0.5f * Out(in, 2.0f * t - 1.0f);
}

} // namespace

float Eased(Ease ease, float t) {
    // Settled before a curve runs, so rounding can't leave a tween just short of its end.
    if (t <= 0.0f || t >= 1.0f) {
        return math::Clamp01(t);
    }
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return Sine(t);
    case Ease::OutSine:
        return Out(Sine, t);
    case Ease::InOutSine:
        return InOut(Sine, t);
    case Ease::InQuad:
        return Quad(t);
    case Ease::OutQuad:
        return Out(Quad, t);
    case Ease::InOutQuad:
        return InOut(Quad, t);
    case Ease::InCubic:
        return Cubic(t);
    case Ease::OutCubic:
        return Out(Cubic, t);
    case Ease::InOutCubic:
        return InOut(Cubic, t);
    case Ease::InBack:
        return Back(t);
    case Ease::OutBack:
        return Out(Back, t);
    case Ease::InOutBack:
        return InOut(Back, t);
    }
    return t;
}

float PunchOffset(float t, int vibrato, float elasticity) {
    if (t <= 0.0f || t >= 1.0f) {
        return 0.0f;
    }
    // The turning points alternate sides and shrink evenly; the first and the last leg are half a swing.
    const int turns = 2 * std::max(vibrato, 1);
    const auto turningPoint = [&](int turn) {
        if (turn < 0 || turn >= turns) {
            return 0.0f;
        }
        // With vibrato 2 and elasticity 1 the four points are 1, -0.75, 0.5 and -0.25.
        const float reach = 1.0f - static_cast<float>(turn) / static_cast<float>(turns);
        return turn % 2 == 0 ? reach : -reach * math::Clamp01(elasticity);
    };
    // Counted in legs from the first turning point, which four turns put at t = 0.125.
    const float position = t * static_cast<float>(turns) - 0.5f;
    if (position < 0.0f) {
        return Eased(Ease::OutSine, 2.0f * position + 1.0f);
    }
    const int turn = static_cast<int>(position);
    // The last leg spans only half a unit of position, so its share is doubled to arrive at rest.
    const float share = (position - static_cast<float>(turn)) * (turn == turns - 1 ? 2.0f : 1.0f);
    return math::Lerp(turningPoint(turn), turningPoint(turn + 1), Eased(Ease::InOutSine, share));
}

} // namespace tolvane
