#pragma once

#include "content/screens/Kit.h"
#include "gameplay/screens/PauseScreen.h"

#include <functional>

namespace tolvane {

/// Both pause menus' cards: Settings and Garage share a row, and at this width their captions keep their full size.
inline constexpr float PauseCardWidth = 720.0f;

/// Fills the card of a pause menu: the title with the close button, what `body` adds under it, then Resume over
/// Settings and Garage.
void FillPauseCard(const kit::Box& card, PauseMenuBase& menu, const std::function<void()>& body);

kit::Node<PauseScreen> BuildPauseScreen(const kit::Box& ui);

} // namespace tolvane
