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
    /// Shows the frame drawn at the last call, which the driver's threads went on drawing while the game ran this one,
    /// and then draws this one. A frame so reaches the screen at most one update later than if the game had waited for
    /// it to be drawn, and the game spends that wait on the update.
    void Draw(Host& host);

private:
    Engine _engine;
};

} // namespace tolvane
