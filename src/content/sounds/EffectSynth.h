/*
 * Declares the renderers of the effects: one-shots first, then loops from RenderReverseWhine on.
 * They set their own final level, so callers supply a silent buffer of the wanted length.
 */
#pragma once

#include "content/sounds/Synth.h"

/// The short sounds and noise loops. Each fills `out`, whose length the catalogue chooses.
namespace tolvane::synth {

void RenderClick(Samples out);
void RenderBack(Samples out);
void RenderConfirm(Samples out);
void RenderCoin(Samples out);

void RenderStarter(Samples out);
void RenderIndicator(Samples out);
void RenderBump(Samples out);
void RenderTyreBurst(Samples out);
void RenderTyreInflate(Samples out);

// The take seeds the noise, so takes differ in detail; in RenderCrash and RenderBlowOff a higher
// one also adds shards or flutter.
void RenderGearShift(Samples out, uint32_t take);
void RenderCrash(Samples out, uint32_t take);
void RenderBlowOff(Samples out, uint32_t take);
void RenderExhaustPop(Samples out, uint32_t take);

void RenderReverseWhine(Samples out);
void RenderTurbo(Samples out);
void RenderWind(Samples out);
void RenderBrakes(Samples out);
void RenderNitro(Samples out);
void RenderSkidAsphalt(Samples out);
void RenderSkidGrass(Samples out);
void RenderSkidDirt(Samples out);
void RenderFlatTyre(Samples out);

} // namespace tolvane::synth
