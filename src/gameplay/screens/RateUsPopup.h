#pragma once

#include "ui/navigation/PopupBase.h"

namespace tolvane {

/// Asks for a rating when the player enters the city alone.
class RateUsPopup final : public PopupBase {};

} // namespace tolvane
