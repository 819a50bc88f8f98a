#pragma once

#include "content/sounds/Sounds.h"
#include "content/sounds/Synth.h"

namespace tolvane::synth {

/// Where in its range an engine loop is heard, and how hard the engine works there.
struct EngineState {
    float revs = 0.0f;  // 0 idle .. 1 red line; sets the timbre, not the pitch
    float load = 0.0f;  // 0 overrun .. 1 full throttle
    float level = 0.1f; // mean level of the loop
};

/// The length of every engine loop: a whole number of engine cycles at `EngineClips::ReferenceRpm`.
size_t EngineLoopFrames();

/// Fires the cylinders in their order into two exhaust banks, and adds the intake and the valve train.
void RenderEngine(Samples out, EngineVoice voice, EngineState state);

} // namespace tolvane::synth
