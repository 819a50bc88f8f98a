/*
 * Works out from the saved kilometres, the claimed count and the configured table which milestones
 * are reached, pending and ahead. Nearly all queries go through ReachedCountAt, which scans the
 * table from the claimed count on, and MilestoneAt, which turns an index into a milestone. Saved
 * queries use the stored kilometres; live ones add those the odometer reported. Initialize must
 * run for changes of the save to clear the reported kilometres and raise the events.
 */
#include "gameplay/milestones/DistanceMilestoneManager.h"

#include "gameplay/milestones/MilestonesConfig.h"
#include "shell/remoteconfig/VarnexConfigResolver.h"
#include "shell/save/SaveManager.h"

namespace tolvane {
namespace {

GameStatic<bool> initialized;
GameStatic<float> sessionPendingKm;
GameStatic<bool> scanCapReported; // a table that is wrong stays wrong, and the scan runs every frame

// The unsaved kilometres are cleared before the events, so listeners don't count them twice: when
// a save goes from 10 to 12 with 2.4 still reported, the live distance would read 14.4.
void AnnounceChange() {
    *sessionPendingKm = 0.0f; // the odometer has just saved them, or the save is gone
    DistanceMilestoneManager::OnProgressChanged();
    DistanceMilestoneManager::OnPendingChanged();
}

/// Owns the save's listeners, so that they can be removed before they are added.
char listenerTag;

// The share of the whole threshold, not of the stretch since the previous milestone: 15 km towards
// 20 gives 0.75. An empty milestone gives 0.
float Progress(float km, const DistanceMilestoneInfo& milestone) {
    return milestone.IsValid() ? math::Clamp01(km / static_cast<float>(milestone.thresholdKm)) : 0.0f;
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
    SaveManager::OnDistanceDrivenChanged.Remove(&listenerTag);
    SaveManager::OnDistanceDrivenChanged.Add(&listenerTag, [](int) { AnnounceChange(); });
    SaveManager::OnSaveReset.Remove(&listenerTag);
    SaveManager::OnSaveReset.Add(&listenerTag, [] { AnnounceChange(); });
    // Lets listeners that were added before this point pick up the first state.
    OnProgressChanged();
    OnPendingChanged();
}

std::shared_ptr<const MilestonesConfig> DistanceMilestoneManager::Config() {
    return VarnexConfigResolver::Get<MilestonesConfig>(VarnexFlagKeys::MilestonesConfig);
}

int DistanceMilestoneManager::DistanceDrivenKm() {
    return SaveManager::DistanceDrivenKm();
}

float DistanceMilestoneManager::LiveDistanceKm() {
    return static_cast<float>(SaveManager::DistanceDrivenKm()) + *sessionPendingKm;
}

double DistanceMilestoneManager::LiveDistanceKmExact() {
    // A float holds every whole number only up to 16,777,216, whereas a double holds any int
    // exactly.
    return static_cast<double>(SaveManager::DistanceDrivenKm()) + static_cast<double>(*sessionPendingKm);
}

void DistanceMilestoneManager::ReportSessionDistanceKm(float km) {
    *sessionPendingKm = std::max(km, 0.0f);
}

float DistanceMilestoneManager::DistanceMultiplier() {
    const float multiplier = Config()->distanceMultiplier;
    // A factor of zero would stop all progress, and a negative one would turn it back.
    return multiplier > 0.0f ? multiplier : 1.0f;
}

bool DistanceMilestoneManager::HasUncommittedReachedMilestone() {
    // The save holds whole kilometres, so the live distance is floored: at 9.8 km a milestone at
    // 10 isn't reached yet, and saving would not bring it.
    return ReachedCountAt(std::floor(LiveDistanceKm())) >
           ReachedCountAt(static_cast<float>(SaveManager::DistanceDrivenKm()));
}

DistanceMilestoneInfo DistanceMilestoneManager::GetUpcomingMilestone(int offset) {
    // The count of reached milestones is also the index of the first one ahead, as indexes start
    // at 0. A negative offset counts as 0.
    return MilestoneAt(math::SaturatingAdd(ReachedCountAt(std::floor(LiveDistanceKm())), std::max(offset, 0)));
}

int DistanceMilestoneManager::MilestonesClaimed() {
    return SaveManager::DistanceMilestonesClaimed();
}

int DistanceMilestoneManager::RewardAdMultiplier() {
    return std::max(Config()->rewardAdMultiplier, 1);
}

float DistanceMilestoneManager::PopupCloseSeconds() {
    return std::max(Config()->popupCloseSeconds, 0.1f);
}

int DistanceMilestoneManager::ReachedCount() {
    return ReachedCountAt(static_cast<float>(SaveManager::DistanceDrivenKm()));
}

int DistanceMilestoneManager::PendingCount() {
    return std::max(ReachedCount() - MilestonesClaimed(), 0);
}

bool DistanceMilestoneManager::HasPending() {
    return PendingCount() > 0;
}

DistanceMilestoneInfo DistanceMilestoneManager::NextPending() {
    // Claims go strictly in order, so the claimed count is the index of the next one: after 3
    // claims it is index 3.
    return HasPending() ? MilestoneAt(MilestonesClaimed()) : DistanceMilestoneInfo{};
}

DistanceMilestoneInfo DistanceMilestoneManager::CurrentMilestone() {
    return MilestoneAt(ReachedCount());
}

float DistanceMilestoneManager::CurrentProgress01() {
    return Progress(static_cast<float>(SaveManager::DistanceDrivenKm()), CurrentMilestone());
}

DistanceMilestoneInfo DistanceMilestoneManager::LiveCurrentMilestone() {
    return GetUpcomingMilestone(0);
}

float DistanceMilestoneManager::LiveCurrentProgress01() {
    return Progress(LiveDistanceKm(), LiveCurrentMilestone());
}

int DistanceMilestoneManager::GetMilestoneStartKm(const DistanceMilestoneInfo& info) {
    if (!info.IsValid() || info.index <= 0) {
        return 0;
    }
    return Config()->GetThresholdKm(info.index - 1);
}

DistanceMilestoneInfo DistanceMilestoneManager::MilestoneAt(int index) {
    // Held for the whole method, so that threshold and reward come from the same table.
    const auto config = Config();
    // Without a table nothing is ahead: not a milestone at the largest distance there is.
    if (config->milestones.empty() || index < 0) {
        return {};
    }
    return {.index = index, .thresholdKm = config->GetThresholdKm(index), .rewardGold = config->GetReward(index)};
}

// Claimed milestones are taken as reached without a look at their thresholds, so the result is
// never below the claimed count, even after the table changed. With 2 claimed, thresholds 10, 20,
// 30, 40 and 35 km, index 2 passes, index 3 is ahead, and the result is 3: one pending.
int DistanceMilestoneManager::ReachedCountAt(float km) {
    const auto config = Config();
    const int claimed = SaveManager::DistanceMilestonesClaimed();
    if (config->milestones.empty()) {
        return claimed;
    }
    for (int step = 0; step < MaxMilestonesPerPass; ++step) {
        const int index = math::SaturatingAdd(claimed, step);
        const int threshold = config->GetThresholdKm(index);
        // Thresholds stop at the largest int, and so does the odometer: a milestone there stays ahead.
        if (static_cast<double>(threshold) > static_cast<double>(km) || threshold == std::numeric_limits<int>::max()) {
            return index;
        }
    }
    if (!std::exchange(*scanCapReported, true)) {
        Log::Error("[DistanceMilestoneManager] Reached-count scan hit the safety cap; check the milestone table for a "
                   "non-ascending or zero-step configuration.");
    }
    // More than this many are not counted in one pass; each claim moves the start of the scan on
    // by one.
    return math::SaturatingAdd(claimed, MaxMilestonesPerPass);
}

bool DistanceMilestoneManager::ClaimNextPending() {
    return Resolve(false);
}

bool DistanceMilestoneManager::ClaimNextPendingWithAdBonus() {
    return Resolve(true);
}

bool DistanceMilestoneManager::Resolve(bool withAdBonus) {
    if (!HasPending()) {
        return false;
    }
    const int index = MilestonesClaimed();
    const int multiplier = withAdBonus ? RewardAdMultiplier() : 1;
    // Gold and claimed count both change before the one Save below. A reward of 500 with a
    // multiplier of 2 pays 1000.
    SaveManager::AddGolds(math::SaturatingMultiply(Config()->GetReward(index), multiplier));
    SaveManager::SetDistanceMilestonesClaimed(math::SaturatingAdd(index, 1));
    SaveManager::Save();
    // Raised after the count has moved on, so listeners that ask for the next pending milestone
    // don't get the one just paid.
    OnPendingChanged();
    OnProgressChanged();
    return true;
}

} // namespace tolvane
