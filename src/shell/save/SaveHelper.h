#pragma once

#include "foundation/singletons/SingletonComponent.h"

namespace tolvane {

/// Saves when the game goes to the background or quits. Its public operations are for developers, from a debugger or a
/// test; the game calls none of them.
class SaveHelper final : public SingletonComponent<SaveHelper> {
public:
    static void ClaimNextMilestone();
    static void ClaimNextMilestone3X();
    static void CopyUserId();
    /// Adds half of the largest balance, and saves.
    static void AddCurrency();
    static void ReInitialize();
    static void ClearPreferenceStore();

private:
    void OnPause(bool paused) override;
    void OnQuit() override;
};

} // namespace tolvane
