#pragma once

#include "gameplay/screens/PauseMenuBase.h"

namespace tolvane {

/// The pause menu of an online session, in which time runs on: the other players keep driving, and so does the
/// player's car. It clears the HUD while it shows and brings its overlays back on resume; Home leaves the room.
class MultiplayerPauseScreen final : public PauseMenuBase {
private:
    void OnHomeClicked() override;
};

} // namespace tolvane
