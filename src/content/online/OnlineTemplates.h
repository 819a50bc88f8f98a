#pragma once

namespace tolvane {

/// The settings of online play with the templates that a room spawns: the networked car, the player's avatar, the seat
/// referee, and the walking figure shown for other players.
void RegisterOnlineTemplates();

} // namespace tolvane
