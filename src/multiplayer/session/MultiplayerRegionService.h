#pragma once

#include "engine/async/Task.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane {

/// Which region of the room service the player plays in: kept in the preferences, detected by ping when none usable
/// is kept, or chosen in the lobby.
class MultiplayerRegionService {
public:
    static constexpr const char* RegionPrefsKey = "mp_region";
    static constexpr const char* RegionListPrefsKey = "mp_region_list";
    static constexpr char ListSeparator = ';';
    static constexpr std::array<std::string_view, 5> AllowedRegions{"tr", "eu", "us", "asia", "sa"};
    static constexpr float DetectTimeoutSeconds = 15.0f;

    struct RegionSummary {
        std::string code;
        int ping = 0; // ms; 0 or less when not measured
        bool operator==(const RegionSummary&) const = default;
    };

    std::string SelectedRegion() const;
    void SetSelectedRegion(const std::string& code);
    bool HasSelectedRegion() const { return !SelectedRegion().empty(); }
    static bool IsAllowedRegion(std::string_view code);

    /// Loads the stored list when the one in memory is empty. Refilled by a detection.
    const std::vector<RegionSummary>& Regions();
    int PingFor(const std::string& code);

    /// The player's choice in the lobby.
    void SelectRegion(const std::string& code);
    /// True when a usable region is selected afterwards; detects one unless `forceDetect` is false and the stored one
    /// is allowed.
    Task<bool> EnsureRegionSelectedAsync(CancellationToken token = {}, bool forceDetect = false);
    /// The region that connections are made to: the selected one.
    std::string BuildAppSettings() const { return SelectedRegion(); }

    void LoadCachedRegionList();
    void SaveCachedRegionList() const;

    /// What a detection keeps of the answer, in its order: the allowed regions, or all of them when none is allowed.
    static std::vector<RegionSummary> KeepUsable(std::vector<RegionSummary> answer);
    /// The region with the lowest measured ping: the first on a tie, and the first when none is measured. Not empty.
    static const RegionSummary& Best(const std::vector<RegionSummary>& regions);

private:
    std::vector<RegionSummary> _regions;
};

} // namespace tolvane
