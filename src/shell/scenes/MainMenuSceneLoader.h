#pragma once

#include "shell/scenes/SceneLoaderBase.h"

namespace tolvane {

/// Readies the garage, and opens the main menu once the first car shows and the cold-start ad is out of the way.
class MainMenuSceneLoader final : public SceneLoaderBase {
public:
    SceneType GetSceneType() const override { return SceneType::MainMenu; }
    Task<> LoadAsync(ProgressSink progress, CancellationToken token) override;

    /// Call just before leaving the city from a pause screen: the next "garage_opened" then says so.
    static void NoteReopenFromPause();
    static void ReportGarageOpened();
};

} // namespace tolvane
