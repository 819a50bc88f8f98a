/*
 * Declares the builder of the cinematic's bars, title and skip button.
 */
#pragma once

#include "content/screens/Kit.h"
#include "garage/menu/VehicleUnlockCinematicOverlay.h"

namespace tolvane {

kit::Node<VehicleUnlockCinematicOverlay> BuildVehicleUnlockCinematic(const kit::Box& ui);

} // namespace tolvane
