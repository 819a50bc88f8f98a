#pragma once

#include "content/screens/Kit.h"
#include "garage/customizer/Vexo_UI_Canvas_Customizer.h"

namespace tolvane {

/// The vehicle package's own customization canvas: a row of class buttons at the bottom, the panel of the chosen
/// class above it, and a drag area behind that turns the showroom camera. No game screen shows it; a showroom that
/// wants it builds it on a screen canvas.
kit::Node<Vexo_UI_Canvas_Customizer> BuildPackageCustomizer(const kit::Box& canvas);

} // namespace tolvane
