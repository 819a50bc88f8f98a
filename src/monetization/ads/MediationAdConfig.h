#pragma once

#include <string>

/// The game's ad units at the mediation. They name slots, and are no secret.
namespace tolvane::MediationAdConfig {

inline const std::string RewardedAdUnitId = "7a01e5c3b9d24f01";
inline const std::string InterstitialAdUnitId = "7a01e5c3b9d24f02";
inline const std::string BannerAdUnitId = "7a01e5c3b9d24f03";
inline const std::string MrecAdUnitId = "7a01e5c3b9d24f04";
inline const std::string AppOpenAdUnitId = "7a01e5c3b9d24f05";

inline bool AppOpenConfigured() {
    return !AppOpenAdUnitId.empty();
}

} // namespace tolvane::MediationAdConfig
