/*
 * Answers the ad policy questions that need a lookup, and pairs each field of the record with its
 * JSON key.
 */
#include "monetization/ads/AdConfig.h"

#include "engine/core/Json.h"

#include <algorithm>

namespace tolvane {

const std::vector<std::string> AdConfig::DefaultButtonInterWhitelist{
    "pause", "back_to_garage", "event_entry_close", "resume", "settings_open", "settings_back", "drive"};

// Only a missing list falls back to the default. A list that is present but empty is used as it is
// and allows no button. The reference may point into this record, so it must not outlive it.
const std::vector<std::string>& AdConfig::ButtonInterWhitelist() const {
    return AdButtonInterWhitelist ? *AdButtonInterWhitelist : DefaultButtonInterWhitelist;
}

// The id must match an entry exactly, including case: "pause" is in the default list, "Pause" is
// not. An empty id is refused even if the list holds an empty entry.
bool AdConfig::IsButtonInterWhitelisted(std::string_view buttonId) const {
    return ButtonInterEnabled() && !buttonId.empty() && std::ranges::count(ButtonInterWhitelist(), buttonId) > 0;
}

// A stored value is returned unchecked, even 0 or less; the fallback covers only an empty or
// unlisted key. With 3.0 stored for a placement and a fallback of 2.0, that placement gets 3.0 and
// an unlisted one 2.0.
double AdConfig::RewardedMultiplier(std::string_view placementKey, double fallback) const {
    const auto entry = RewardedMultipliers.find(placementKey);
    return placementKey.empty() || entry == RewardedMultipliers.end() ? fallback : entry->second;
}

// Takes the fields by their exact key, so a new member of the record needs its line here as well,
// or whatever walks the fields will not see it. It is not const, which lets the visitor fill the
// record.
void AdConfig::Describe(Fields& field) {
    field("AdFullscreenCooldownSec", AdFullscreenCooldownSec);
    field("AdAppOpenMinBgSec", AdAppOpenMinBgSec);
    field("AdCommercialBreakEnabled", AdCommercialBreakEnabled);
    field("AdCommercialBreakIntervalSec", AdCommercialBreakIntervalSec);
    field("AdMaxIntersPerSession", AdMaxIntersPerSession);
    field("AdDailyInterCap", AdDailyInterCap);
    field("AdButtonInterEnabled", AdButtonInterEnabled);
    field("AdButtonInterWhitelist", AdButtonInterWhitelist);
    field("AdMilestoneCloseInter", AdMilestoneCloseInter);
    field("TutorialEnabled", TutorialEnabled);
    field("AdBannerEnabled", AdBannerEnabled);
    field("AdLoadingMrecEnabled", AdLoadingMrecEnabled);
    field("AdCityStartOverlay", AdCityStartOverlay);
    field("AdPauseMrecEnabled", AdPauseMrecEnabled);
    field("RewardedMultipliers", RewardedMultipliers);
    field("BannerGroupMapsBottom", BannerGroupMapsBottom);
    field("BannerGroupOrganizeBottom", BannerGroupOrganizeBottom);
    field("BannerGroupPausemenuMiddle", BannerGroupPausemenuMiddle);
    field("BannerGroupLoadingscreenRight", BannerGroupLoadingscreenRight);
    field("BannerGroupDriverlicenseBottom", BannerGroupDriverlicenseBottom);
    field("BannerGroupMainmenuBelowbuttons", BannerGroupMainmenuBelowbuttons);
    field("InterstitialEnabled", InterstitialEnabled);
    field("InterstitialFrequency", InterstitialFrequency);
    field("InterstitialDailyLimit", InterstitialDailyLimit);
    field("InterstitialSessionLimit", InterstitialSessionLimit);
    field("InterstitialLimitResetInterval", InterstitialLimitResetInterval);
    field("FirstInterstitialLevelLimit", FirstInterstitialLevelLimit);
    field("OutOfTimeRewardedBonus", OutOfTimeRewardedBonus);
    field("LevelCompleteRewardedMultiplier", LevelCompleteRewardedMultiplier);
    field("RewardedAffectsInterstitialFrequency", RewardedAffectsInterstitialFrequency);
    field("RewardedAffectsInterstitialFrequencyDuration", RewardedAffectsInterstitialFrequencyDuration);
    field("InWorldAdsActive", InWorldAdsActive);
}

} // namespace tolvane
