#pragma once

#include "services/rooms/RoomWire.h"

#include <cstdint>

namespace tolvane {

// The keys that name the templates to every peer of a room.
inline constexpr std::uint32_t OnlineVehicleKey = 0x4E564331;         // networked car
inline constexpr std::uint32_t OnlineAvatarKey = 0x4E504131;          // player
inline constexpr std::uint32_t OnlineArbiterKey = RefereeTemplateKey; // seat referee

/// The settings of online play with the templates that a room spawns: the networked car, the player's avatar, the seat
/// referee, and the walking figure shown for other players.
void RegisterOnlineTemplates();

} // namespace tolvane
