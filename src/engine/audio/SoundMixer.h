#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tolvane {

/// Named levels in decibels that settings can drive. Kept by `std::shared_ptr`.
class SoundMixer {
public:
    static constexpr float SilentDecibels = -80.0f;

    /// Adds a parameter at 0 dB.
    void Expose(std::string parameter);
    /// False when no such parameter is exposed.
    bool SetLevel(std::string_view parameter, float decibels);
    std::optional<float> Level(std::string_view parameter) const;

private:
    std::map<std::string, float, std::less<>> _levels;
};

/// A bus that sources play through, as loud as one parameter of its mixer says. Kept by `std::shared_ptr`.
struct MixerGroup {
    std::shared_ptr<SoundMixer> mixer;
    std::string volumeParameter;

    /// A group on a mixer of its own, which exposes `volumeParameter`.
    static std::shared_ptr<MixerGroup> Create(std::string volumeParameter);

    /// The linear gain; exactly 0 from `SoundMixer::SilentDecibels` down.
    float Gain() const;
};

} // namespace tolvane
