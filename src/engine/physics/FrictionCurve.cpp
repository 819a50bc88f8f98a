/*
 * Rises along a parabola that levels off at the extremum, eases to the asymptote, then stays
 * there.
 */
#include "engine/physics/FrictionCurve.h"

#include "engine/math/Math.h"

#include <algorithm>

namespace tolvane {

float FrictionCurve::Evaluate(float slip) const {
    slip = std::abs(slip);
    if (slip < extremumSlip) {
        // An extremum slip of 0 never gets here, so nothing divides by zero.
        const float t = slip / extremumSlip;
        return stiffness * extremumValue * t * (2.0f - t);
    }
    const float t = slip < asymptoteSlip ? math::InverseLerp(extremumSlip, asymptoteSlip, slip) : 1.0f;
    return stiffness * math::SmoothStep(extremumValue, asymptoteValue, t);
}

float FrictionCurve::Peak() const {
    return stiffness * std::max(extremumValue, asymptoteValue);
}

} // namespace tolvane
