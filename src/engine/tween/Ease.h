#pragma once

namespace tolvane {

/// How a tween covers its way. "In" starts slowly, "Out" arrives slowly, and "Back" overshoots by a tenth.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack,
};

/// The share of the way after the share `t` of the time: exactly 0 up to t = 0 and exactly 1 from t = 1.
float Eased(Ease ease, float t);

/// How far a punched value stands from its rest at `t`: out to 1, then `vibrato` fading swings whose far side is
/// scaled by `elasticity`, and exactly 0 at both ends.
float PunchOffset(float t, int vibrato, float elasticity);

} // namespace tolvane
