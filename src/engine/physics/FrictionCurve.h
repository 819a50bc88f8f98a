#pragma once

namespace tolvane {

/// How much of its load a tyre passes on at a given slip: rising to the extremum, then easing to the asymptote.
struct FrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1.0f; // scales the whole curve

    /// Force per unit of load; the sign of the slip is ignored.
    float Evaluate(float slip) const;
    /// The most that `Evaluate` can give.
    float Peak() const;
};

} // namespace tolvane
