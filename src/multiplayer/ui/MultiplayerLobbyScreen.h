#pragma once

#include "ui/navigation/ScreenBase.h"

namespace tolvane {

/// The way into an online room: the lobby of the player's region, its rooms, quick join and room creation.
class MultiplayerLobbyScreen final : public ScreenBase {};

} // namespace tolvane
