#pragma once

#include "content/sounds/Synth.h"

namespace tolvane::synth {

/// Makes one mono note that is held for `seconds` and ends in silence. Drums ignore both arguments.
using Instrument = Buffer (*)(int note, float seconds);

Buffer Kick(int note, float seconds);
Buffer Snare(int note, float seconds);
Buffer Rim(int note, float seconds);
Buffer ClosedHat(int note, float seconds);
Buffer OpenHat(int note, float seconds);
Buffer Cymbal(int note, float seconds);

Buffer RoundBass(int note, float seconds);
Buffer SawBass(int note, float seconds);
Buffer ElectricPiano(int note, float seconds);
Buffer Vibraphone(int note, float seconds);
Buffer Pad(int note, float seconds);
Buffer Pluck(int note, float seconds);
Buffer Lead(int note, float seconds);

} // namespace tolvane::synth
