#pragma once

#include "ui/navigation/PopupBase.h"

namespace tolvane {

/// Tells the player that the online session was lost, and leads back to the garage.
class DisconnectedPopup final : public PopupBase {};

} // namespace tolvane
