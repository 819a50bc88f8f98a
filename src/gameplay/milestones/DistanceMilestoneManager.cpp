#include "gameplay/milestones/DistanceMilestoneManager.h"

#include "gameplay/milestones/MilestonesConfig.h"
#include "shell/remoteconfig/VarnexConfigResolver.h"
#include "shell/save/SaveManager.h"

namespace tolvane {
namespace {

GameStatic<bool> initialized;
GameStatic<float> sessionPendingKm;

constexpr int MaxMilestonesPerPass = 1000;

void AnnounceChange() {
    *sessionPendingKm = 0.0f; // the odometer has just saved them, or the save is gone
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

float DistanceMilestoneManager::LiveDistanceKm() {
    return static_cast<float>(SaveManager::DistanceDrivenKm()) + *sessionPendingKm;
}

void DistanceMilestoneManager::ReportSessionDistanceKm(float km) {
    *sessionPendingKm = std::max(km, 0.0f);
}

float DistanceMilestoneManager::DistanceMultiplier() {
    const float multiplier = Config()->distanceMultiplier;
    return multiplier > 0.0f ? multiplier : 1.0f;
}

bool DistanceMilestoneManager::HasUncommittedReachedMilestone() {
    return ReachedCountAt(std::floor(LiveDistanceKm())) >
           ReachedCountAt(static_cast<float>(SaveManager::DistanceDrivenKm()));
}

DistanceMilestoneInfo DistanceMilestoneManager::GetUpcomingMilestone(int offset) {
    const auto config = Config();
    if (config->milestones.empty()) {
        return {};
    }
    const int index = math::SaturatingAdd(ReachedCountAt(std::floor(LiveDistanceKm())), std::max(offset, 0));
    return {.index = index, .thresholdKm = config->GetThresholdKm(index), .rewardGold = config->GetReward(index)};
}

int DistanceMilestoneManager::ReachedCountAt(float km) {
    const auto config = Config();
    const int claimed = SaveManager::DistanceMilestonesClaimed();
    for (int step = 0; step < MaxMilestonesPerPass; ++step) {
        if (static_cast<float>(config->GetThresholdKm(claimed + step)) > km) {
            return claimed + step;
        }
    }
    Log::Error("[DistanceMilestoneManager] Reached-count scan hit the safety cap; check the milestone table for a "
               "non-ascending or zero-step configuration.");
    return claimed + MaxMilestonesPerPass;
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
