#include "gameplay/milestones/DistanceMilestoneManager.h"

#include "gameplay/milestones/MilestonesConfig.h"
#include "shell/remoteconfig/VarnexConfigResolver.h"
#include "shell/save/SaveManager.h"

namespace tolvane {
namespace {

GameStatic<bool> initialized;

void AnnounceChange() {
    DistanceMilestoneManager::OnProgressChanged();
    DistanceMilestoneManager::OnPendingChanged();
}

} // namespace

void DistanceMilestoneManager::Initialize() {
    if (std::exchange(*initialized, true)) {
        return;
    }
    if (Config()->milestones.empty()) {
        Log::Error("[DistanceMilestoneManager] There are no milestones, so distance will grant nothing. Check the flag "
                   "'MilestonesConfig' and its fallback in assets/config.");
    }
    SaveManager::OnDistanceDrivenChanged.Add([](int) { AnnounceChange(); });
    SaveManager::OnSaveReset.Add(AnnounceChange);
    AnnounceChange();
}

std::shared_ptr<const MilestonesConfig> DistanceMilestoneManager::Config() {
    return VarnexConfigResolver::Get<MilestonesConfig>(VarnexFlagKeys::MilestonesConfig);
}

bool DistanceMilestoneManager::HasPending() {
    return Config()->GetThresholdKm(SaveManager::DistanceMilestonesClaimed()) <= SaveManager::DistanceDrivenKm();
}

bool DistanceMilestoneManager::ClaimNextPending() {
    return Resolve(1);
}

bool DistanceMilestoneManager::ClaimNextPendingWithAdBonus() {
    return Resolve(std::max(Config()->rewardAdMultiplier, 1));
}

bool DistanceMilestoneManager::Resolve(int multiplier) {
    if (!HasPending()) {
        return false;
    }
    const int index = SaveManager::DistanceMilestonesClaimed();
    SaveManager::AddGolds(math::SaturatingMultiply(Config()->GetReward(index), multiplier));
    SaveManager::SetDistanceMilestonesClaimed(math::SaturatingAdd(index, 1));
    SaveManager::Save();
    OnPendingChanged();
    OnProgressChanged();
    return true;
}

} // namespace tolvane
