#pragma once

#include <span>

namespace tolvane {

/// A second-order filter. Frequencies are fractions of the sample rate.
class Biquad {
public:
    static constexpr float FlatQ = 0.7071f;

    static Biquad LowPass(float frequency, float q = FlatQ);
    static Biquad HighPass(float frequency, float q = FlatQ);
    /// Unity gain at the centre.
    static Biquad BandPass(float frequency, float q);
    static Biquad Peak(float frequency, float q, float decibels);

    /// Takes over another filter's response and keeps its own memory, for sweeps.
    void Retune(const Biquad& other) { _response = other._response; }

    float Process(float input) {
        const double output = _response.b0 * input + _z1;
        _z1 = _response.b1 * input - _response.a1 * output + _z2;
        _z2 = _response.b2 * input - _response.a2 * output;
        return static_cast<float>(output);
    }

    /// Filters a whole sound in place; `stride` picks one channel of interleaved samples. A loop's end is run through
    /// first, so that the result still joins up.
    void Apply(std::span<float> samples, bool looped, size_t stride = 1);

private:
    struct Response {
        double b0, b1, b2, a1, a2;
    };

    Biquad(double b0, double b1, double b2, double a0, double a1, double a2)
        : _response{b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0} {}

    Response _response;
    double _z1 = 0.0;
    double _z2 = 0.0;
};

} // namespace tolvane
