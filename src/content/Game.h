#pragma once

#include "content/GameOptions.h"
#include "engine/scene/Engine.h"

namespace tolvane {

class Host;

/// All of Tolvane on one engine: the local providers installed, the resources and scenes registered, and the boot
/// scene loaded. Its owner turns the frames.
class Game {
public:
    /// The host, when there is one, lends its clipboard and must outlive the game.
    explicit Game(const GameOptions& options, Host* host = nullptr);

    Engine& GetEngine() { return _engine; }

    /// Takes in the window's events and state.
    void Poll(Host& host);
    /// Draws the frame that has just run, and shows it.
    void Draw(Host& host);

private:
    Engine _engine;
};

} // namespace tolvane
