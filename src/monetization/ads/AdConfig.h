/*
 * Keeps the remote ad settings as they were received and applies the defaults only when they are
 * read. A missing value thus stays distinct from an explicit 0 or false: a missing fullscreen
 * cooldown reads as 30, a cooldown of 0 as 0.
 */
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tolvane {

// Declared only, since Describe takes a reference; users of the policy need not include the JSON
// header.
class Fields;

/// The remote ad policy. The fields are named as their JSON keys and are all optional; the getters supply the defaults,
/// so an empty record is a complete policy.
struct AdConfig {
    // Read these through the getters below; the raw field does not tell what applies when the
    // value is missing.
    std::optional<int> AdFullscreenCooldownSec;
    std::optional<int> AdAppOpenMinBgSec;
    std::optional<bool> AdCommercialBreakEnabled;
    std::optional<int> AdCommercialBreakIntervalSec;
    std::optional<int> AdMaxIntersPerSession;
    std::optional<int> AdDailyInterCap;
    std::optional<bool> AdButtonInterEnabled;
    // Missing and empty differ here: missing selects the default list, empty allows no button at
    // all.
    std::optional<std::vector<std::string>> AdButtonInterWhitelist;
    std::optional<bool> AdMilestoneCloseInter;
    std::optional<bool> TutorialEnabled;
    std::optional<bool> AdBannerEnabled;
    std::optional<bool> AdLoadingMrecEnabled;
    std::optional<bool> AdCityStartOverlay;
    std::optional<bool> AdPauseMrecEnabled;
    // Not optional, so a missing map and an empty one look the same, and each lookup then takes
    // its caller's fallback. `std::less<>` allows a search by string_view without building a
    // string.
    std::map<std::string, double, std::less<>> RewardedMultipliers;

    // These placements are off unless the record says true.
    std::optional<bool> BannerGroupMapsBottom;
    std::optional<bool> BannerGroupOrganizeBottom;
    std::optional<bool> BannerGroupPausemenuMiddle;
    std::optional<bool> BannerGroupLoadingscreenRight;
    std::optional<bool> BannerGroupDriverlicenseBottom;
    std::optional<bool> BannerGroupMainmenuBelowbuttons;

    // Parsed and kept, but nothing reads them.
    std::optional<bool> InterstitialEnabled;
    std::optional<int> InterstitialFrequency;
    std::optional<int> InterstitialDailyLimit;
    std::optional<int> InterstitialSessionLimit;
    std::optional<int> InterstitialLimitResetInterval;
    std::optional<int> FirstInterstitialLevelLimit;
    std::optional<int> OutOfTimeRewardedBonus;
    // As with the multiplier map, an empty list can mean either missing or sent empty.
    std::vector<double> LevelCompleteRewardedMultiplier;
    std::optional<bool> RewardedAffectsInterstitialFrequency;
    std::optional<int> RewardedAffectsInterstitialFrequencyDuration;
    std::optional<bool> InWorldAdsActive;

    // Built during static initialisation in the .cpp, so the initialiser of another static object
    // must not rely on it.
    static const std::vector<std::string> DefaultButtonInterWhitelist;

    // `value_or` replaces only a missing value. Numbers are not held to a range, so a remote 0 or
    // negative number reaches the caller unchanged.
    int FullscreenCooldownSec() const { return AdFullscreenCooldownSec.value_or(30); }
    int AppOpenMinBackgroundSec() const { return AdAppOpenMinBgSec.value_or(60); }
    // Like the other switches with a getter, this is on by default, and only an explicit false
    // turns it off; the banner placements above work the other way round.
    bool CommercialBreakEnabled() const { return AdCommercialBreakEnabled.value_or(true); }
    int CommercialBreakIntervalSec() const { return AdCommercialBreakIntervalSec.value_or(60); }
    int MaxIntersPerSession() const { return AdMaxIntersPerSession.value_or(12); }
    int DailyInterCap() const { return AdDailyInterCap.value_or(20); }
    bool ButtonInterEnabled() const { return AdButtonInterEnabled.value_or(true); }
    bool MilestoneCloseInter() const { return AdMilestoneCloseInter.value_or(true); }
    bool TutorialOn() const { return TutorialEnabled.value_or(true); }
    bool BannerEnabled() const { return AdBannerEnabled.value_or(true); }
    bool LoadingMrecEnabled() const { return AdLoadingMrecEnabled.value_or(true); }
    bool CityStartOverlayEnabled() const { return AdCityStartOverlay.value_or(true); }
    bool PauseMrecEnabled() const { return AdPauseMrecEnabled.value_or(true); }

    const std::vector<std::string>& ButtonInterWhitelist() const;
    bool IsButtonInterWhitelisted(std::string_view buttonId) const;
    double RewardedMultiplier(std::string_view placementKey, double fallback) const;

    void Describe(Fields& field);
};

} // namespace tolvane
