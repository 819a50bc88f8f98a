/*
 * Keeps named decibel levels and turns them into linear gain. A group looks its level up at each
 * Gain call, so SetLevel reaches all groups that share the mixer and the parameter.
 */
#include "engine/audio/SoundMixer.h"

#include <cmath>

namespace tolvane {

void SoundMixer::Expose(std::string parameter) {
    // A parameter that exists already keeps its level.
    _levels.try_emplace(std::move(parameter), 0.0f);
}

bool SoundMixer::SetLevel(std::string_view parameter, float decibels) {
    const auto found = _levels.find(parameter);
    if (found == _levels.end()) {
        return false;
    }
    found->second = decibels;
    return true;
}

std::optional<float> SoundMixer::Level(std::string_view parameter) const {
    const auto found = _levels.find(parameter);
    return found == _levels.end() ? std::nullopt : std::optional(found->second);
}

std::shared_ptr<MixerGroup> MixerGroup::Create(std::string volumeParameter) {
    auto mixer = std::make_shared<SoundMixer>();
    mixer->Expose(volumeParameter);
    return std::make_shared<MixerGroup>(MixerGroup{std::move(mixer), std::move(volumeParameter)});
}

float MixerGroup::Gain() const {
    // Without a mixer, or with a name that isn't exposed, the group plays at 0 dB, a gain of 1.
    const float decibels = mixer ? mixer->Level(volumeParameter).value_or(0.0f) : 0.0f;
    // -20 dB gives 0.1, while -80 dB gives 0 and not 0.0001.
    return decibels <= SoundMixer::SilentDecibels ? 0.0f : std::pow(10.0f, decibels / 20.0f);
}

} // namespace tolvane
