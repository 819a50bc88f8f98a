/*
 * Hashes integer grid points to fixed values, blends the four around a point, and sums such layers
 * at doubling frequencies.
 */
#include "content/modelling/Noise.h"

#include <initializer_list>

namespace tolvane::noise {

float White(int x, int y, std::uint32_t seed) {
    std::uint32_t bits = seed * 0x9E3779B1u + 0x51ED270Bu;
    for (const int coordinate : {x, y, 0}) {
        bits = (bits ^ static_cast<std::uint32_t>(coordinate)) * 0x2C9277B5u;
        bits ^= bits >> 15;
    }
    // The top 24 bits fit a float exactly, so the result stays below 1.
    return static_cast<float>(bits >> 8) / static_cast<float>(1 << 24);
}

float Smooth(Vec2 point, std::uint32_t seed, int period) {
    const Vec2 cell = glm::floor(point);
    const Vec2 t = glm::smoothstep(Vec2(0.0f), Vec2(1.0f), point - cell);
    // The second remainder handles negative cells: with period 4, -1 becomes 3.
    const auto wrap = [period](int value) { return period > 0 ? (value % period + period) % period : value; };
    const auto corner = [&](int x, int y) {
        return White(wrap(static_cast<int>(cell.x) + x), wrap(static_cast<int>(cell.y) + y), seed);
    };
    return glm::mix(glm::mix(corner(0, 0), corner(1, 0), t.x), glm::mix(corner(0, 1), corner(1, 1), t.x), t.y);
}

float Fractal(Vec2 point, int octaves, std::uint32_t seed, int period) {
    float sum = 0.0f;
    float total = 0.0f;
    for (int octave = 0; octave < octaves; ++octave) {
        const auto frequency = static_cast<float>(1 << octave);
        // The period doubles with the frequency, so the layers repeat together: period 4 is 8
        // cells in the second layer.
        sum += Smooth(point * frequency, seed + octave, period << octave) / frequency;
        total += 1.0f / frequency;
    }
    return total > 0.0f ? sum / total : 0.0f;
}

} // namespace tolvane::noise
