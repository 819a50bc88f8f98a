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
    /// Shows the screen sent at the last call, which the driver's threads went on drawing while the game ran this
    /// update, and then sends the next one: the scene of the last call, finished, under the canvases as they are now,
    /// and this update's scene, which the driver takes in while its pixel threads finish the other. The canvases so
    /// reach the screen after the next update, and the scene after the one after that.
    void Draw(Host& host);

private:
    Engine _engine;
};

} // namespace tolvane
