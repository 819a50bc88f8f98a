/*
 * Declares the builder of the customization screen, parented to the given box.
 */
#pragma once

#include "content/screens/Kit.h"
#include "garage/customization/CustomizationScreen.h"

namespace tolvane {

kit::Node<CustomizationScreen> BuildCustomizationScreen(const kit::Box& ui);

} // namespace tolvane
