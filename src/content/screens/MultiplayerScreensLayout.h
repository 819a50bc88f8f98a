/*
 * Declares the builders of the multiplayer lobby, the room creation and password popups, the
 * multiplayer pause screen and the disconnection popup; each takes a UI box and returns a typed
 * node.
 */
#pragma once

#include "content/screens/Kit.h"
#include "multiplayer/ui/DisconnectedPopup.h"
#include "multiplayer/ui/MultiplayerLobbyScreen.h"
#include "multiplayer/ui/MultiplayerPauseScreen.h"
#include "multiplayer/ui/RoomPopups.h"

namespace tolvane {

kit::Node<MultiplayerLobbyScreen> BuildMultiplayerLobbyScreen(const kit::Box& ui);
kit::Node<CreateRoomPopup> BuildCreateRoomPopup(const kit::Box& ui);
kit::Node<PasswordPopup> BuildPasswordPopup(const kit::Box& ui);
kit::Node<MultiplayerPauseScreen> BuildMultiplayerPauseScreen(const kit::Box& ui);
kit::Node<DisconnectedPopup> BuildDisconnectedPopup(const kit::Box& ui);

} // namespace tolvane
