#pragma once

#include "engine/core/Event.h"
#include "engine/math/Math.h"

namespace tolvane {

/// Passes on what is reported to it. Main thread only.
class ProgressReporter {
public:
    virtual ~ProgressReporter() = default;

    Event<float> ProgressChanged;

    void Announce(float value) const { ProgressChanged(value); }
};

/// A reporter that can also keep a value within bounds. Keeping and announcing are apart: neither does the other.
class CustomProgress final : public ProgressReporter {
public:
    CustomProgress(float min, float max) : _minValue(min), _maxValue(max), _currentValue(min) {}

    void Report(float value) { _currentValue = math::Clamp(value, _minValue, _maxValue); }
    float GetCurrentValue() const { return _currentValue; }

private:
    float _minValue;
    float _maxValue;
    float _currentValue;
};

} // namespace tolvane
