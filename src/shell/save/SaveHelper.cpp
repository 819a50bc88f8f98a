/*
 * Passes developer commands on to the save and milestone code, and saves when the game pauses or
 * quits.
 */
#include "shell/save/SaveHelper.h"

#include "engine/core/Log.h"
#include "engine/core/Provider.h"
#include "gameplay/milestones/DistanceMilestoneManager.h"
#include "services/device/Device.h"
#include "shell/save/SaveManager.h"

namespace tolvane {

void SaveHelper::ClaimNextMilestone() {
    DistanceMilestoneManager::ClaimNextPending();
}

void SaveHelper::ClaimNextMilestone3X() {
    DistanceMilestoneManager::ClaimNextPendingWithAdBonus();
}

void SaveHelper::CopyUserId() {
    const std::string id = SaveManager::UserId();
    Provider<Device>::Get().SetClipboardText(id);
    Log::Info("[SaveHelper] Copied user id to clipboard: {}", id);
}

void SaveHelper::AddCurrency() {
    // From a balance of 0, two calls give 2147483646; a third stops at the limit of an int,
    // because AddGolds saturates.
    SaveManager::AddGolds(std::numeric_limits<int>::max() / 2);
    SaveManager::Save();
}

void SaveHelper::ReInitialize() {
    SaveManager::Initialize();
}

void SaveHelper::ClearPreferenceStore() {
    SaveManager::ResetAll();
}

// Resuming arrives here too, with false, and writes nothing.
void SaveHelper::OnPause(bool paused) {
    if (paused) {
        SaveManager::Save();
    }
}

void SaveHelper::OnQuit() {
    SaveManager::Save();
}

} // namespace tolvane
