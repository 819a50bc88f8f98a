/*
 * Declares the builder that makes the rating popup from a UI box.
 */
#pragma once

#include "content/screens/Kit.h"
#include "gameplay/screens/RateUsPopup.h"

namespace tolvane {

kit::Node<RateUsPopup> BuildRateUsPopup(const kit::Box& ui);

} // namespace tolvane
