#pragma once

#include "content/sounds/Arrangement.h"

namespace tolvane::synth {

inline constexpr Metre GarageMetre{.beatsPerMinute = 84.0f, .bars = 16, .swing = 0.22f};
inline constexpr Metre CityMetre{.beatsPerMinute = 120.0f, .bars = 32};

/// An easy groove in D minor: electric piano, bass and rim shots, with a vibraphone tune the second time round.
void RenderGarageMusic(Samples out);
/// A driving piece in A minor: eight bars each of groove, verse, chorus and a breakdown that builds up again.
void RenderCityMusic(Samples out);

} // namespace tolvane::synth
