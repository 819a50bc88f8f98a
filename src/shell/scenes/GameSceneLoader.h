#pragma once

#include "shell/scenes/SceneLoaderBase.h"

namespace tolvane {

/// Readies the city: the online session if one is wanted, the player's car and the gameplay screen. When online play
/// can't start, the player is sent back to the garage with a message.
class GameSceneLoader final : public SceneLoaderBase {
public:
    SceneType GetSceneType() const override { return SceneType::Game; }
    Task<> LoadAsync(ProgressSink progress, CancellationToken token) override;

    /// Switches to the garage as soon as the running switch is over.
    static Task<> BounceBackToMenuAsync();
};

} // namespace tolvane
