/*
 * Holds full-screen ads to a cool-down and to caps for the session and the day. The policy is read
 * anew for each question, so a changed configuration applies at once. NoteInterstitialShown feeds
 * all three limits, ArmSharedCooldown just the cool-down.
 */
#include "monetization/ads/AdGatingService.h"

#include "engine/core/Format.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "engine/storage/PreferenceStore.h"
#include "shell/save/SaveKeys.h"

namespace tolvane {
namespace {

std::string Today() {
    return Format::Date(Time::Utc(), "yyyy-MM-dd");
}

// A count stored on another day reads as 0, so nothing has to reset it.
int CountOn(const std::string& day) {
    const PreferenceStore& store = PreferenceStore::Current();
    return store.GetString(SaveKeys::AdDailyInterDay) == day ? store.GetInt(SaveKeys::AdDailyInterCount) : 0;
}

} // namespace

bool AdGatingService::CanShowAppOpen() const {
    return Time::Real() - _lastFullscreenRealtime >= Policy().FullscreenCooldownSec();
}

bool AdGatingService::CanShowCommercialBreak() const {
    return RemainingSessionInterstitials() > 0 && CountOn(Today()) < Policy().DailyInterCap();
}

void AdGatingService::ArmSharedCooldown() {
    _lastFullscreenRealtime = Time::Real();
}

void AdGatingService::NoteInterstitialShown() {
    ArmSharedCooldown();
    ++_sessionInterstitials;

    const std::string today = Today();
    PreferenceStore& store = PreferenceStore::Current();
    // Must precede the write of the day: with yesterday's 7 stored this gives 1, but 8 if today
    // were already written.
    store.SetInt(SaveKeys::AdDailyInterCount, math::SaturatingAdd(CountOn(today), 1));
    store.SetString(SaveKeys::AdDailyInterDay, today);
    store.Flush();
}

int AdGatingService::RemainingSessionInterstitials() const {
    // Stays at 0 when a new policy lowers the cap: a cap of 3 after 5 shows gives 5 - 5.
    return std::max(Policy().MaxIntersPerSession(), _sessionInterstitials) - _sessionInterstitials;
}

} // namespace tolvane
