/*
 * Keeps the player's region and the last list of pings in the preferences, and asks the room
 * service for them when no allowed region is stored or a detection is forced. A detection races
 * the query against a timer, filters the answer, picks the lowest ping and stores both the choice
 * and the list. The list in memory is filled from the stored text on first use, so pings are known
 * after a restart without a new detection. A failed detection leaves the selection and the list as
 * they were.
 */
#include "multiplayer/session/MultiplayerRegionService.h"

#include "engine/async/Wait.h"
#include "engine/core/Log.h"
#include "engine/core/Provider.h"
#include "engine/core/Strings.h"
#include "engine/storage/PreferenceStore.h"
#include "multiplayer/session/MultiplayerAnalytics.h"
#include "services/rooms/RoomService.h"

#include <algorithm>
#include <charconv>

namespace tolvane {
namespace {

// A type of its own, so that a timeout can be reported apart from other failures.
struct DetectTimeout : std::runtime_error {
    DetectTimeout() : std::runtime_error("no answer within 15 s") {}
};

// Gives 0, which counts as not measured, unless the whole text is a number that fits an int:
// "45ms" gives 0, " +45 " gives 45. The plus is cut by hand because from_chars does not accept
// one.
int ParsePing(std::string_view text) {
    text = strings::Trim(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

} // namespace

std::string MultiplayerRegionService::SelectedRegion() const {
    return PreferenceStore::Current().GetString(RegionPrefsKey);
}

void MultiplayerRegionService::SetSelectedRegion(const std::string& code) {
    PreferenceStore& store = PreferenceStore::Current();
    store.SetString(RegionPrefsKey, code);
    store.Flush();
}

// Ignores case, so "EU" passes although the list holds "eu".
bool MultiplayerRegionService::IsAllowedRegion(std::string_view code) {
    if (code.empty()) {
        return false;
    }
    const std::string lower = strings::ToLower(code);
    return std::ranges::find(AllowedRegions, std::string_view(lower)) != AllowedRegions.end();
}

// The caller gets a reference to the member itself, so a later load or detection changes the list
// under it.
const std::vector<MultiplayerRegionService::RegionSummary>& MultiplayerRegionService::Regions() {
    if (_regions.empty()) {
        LoadCachedRegionList();
    }
    return _regions;
}

// Compares the code exactly, unlike IsAllowedRegion, and gives 0 for a region that is not listed.
int MultiplayerRegionService::PingFor(const std::string& code) {
    for (const RegionSummary& region : Regions()) {
        if (region.code == code) {
            return region.ping;
        }
    }
    return 0;
}

// Reads text such as "eu,45;us,120". A piece that lacks exactly two parts, or whose code is not
// allowed, is skipped: "eu,45;us" yields eu alone. With no stored text the list in memory stays as
// it is.
void MultiplayerRegionService::LoadCachedRegionList() {
    const std::string stored = PreferenceStore::Current().GetString(RegionListPrefsKey);
    if (stored.empty()) {
        return;
    }
    _regions.clear();
    for (const std::string_view piece : strings::Split(stored, ListSeparator)) {
        const std::vector<std::string_view> parts = strings::Split(piece, ',');
        if (parts.size() != 2 || !IsAllowedRegion(parts[0])) {
            continue;
        }
        _regions.push_back({std::string(parts[0]), ParsePing(parts[1])});
    }
}

void MultiplayerRegionService::SaveCachedRegionList() const {
    std::string text;
    for (const RegionSummary& region : _regions) {
        if (!text.empty()) {
            text += ListSeparator;
        }
        text += region.code + "," + std::to_string(region.ping);
    }
    PreferenceStore& store = PreferenceStore::Current();
    store.SetString(RegionListPrefsKey, text);
    store.Flush();
}

// Choosing the current region again does nothing, so only a change is stored and reported.
void MultiplayerRegionService::SelectRegion(const std::string& code) {
    if (code.empty() || code == SelectedRegion()) {
        return;
    }
    SetSelectedRegion(code);
    MultiplayerAnalytics::ReportRegionChanged(code, "manual", PingFor(code));
}

Task<bool> MultiplayerRegionService::EnsureRegionSelectedAsync(CancellationToken token, bool forceDetect) {
    if (!forceDetect && IsAllowedRegion(SelectedRegion())) {
        co_return true;
    }
    std::vector<RoomRegionPing> answer;
    std::string failure;
    bool timedOut = false;
    try {
        Task<std::vector<RoomRegionPing>> query = Provider<RoomService>::Get().QueryRegionsAsync();
        CancellationSource timer(token);
        const int first = co_await WhenAny({WithoutResult(query), Delay(DetectTimeoutSeconds, timer.Token())});
        timer.Cancel();
        // The timer is tied to the caller's token, so a cancel can end the delay as well. Checking
        // the token before the index keeps that from being taken for a timeout.
        token.ThrowIfCancelled();
        if (first != 0) {
            throw DetectTimeout();
        }
        answer = query.Result();
    } catch (const OperationCancelled&) {
        // A cancel goes on to the caller and is not reported as a failed detection.
        throw;
    } catch (const DetectTimeout& error) {
        timedOut = true;
        failure = error.what();
    } catch (const std::exception& error) {
        failure = error.what();
    }
    if (!failure.empty()) {
        Log::Error("[MultiplayerRegionService] Region detection failed: {}", failure);
        MultiplayerAnalytics::ReportRegionDetectFailed(timedOut ? "timeout" : "exception");
        co_return false;
    }
    // Best reads the first element, so an empty answer must not get past this point.
    if (answer.empty()) {
        Log::Error("[MultiplayerRegionService] Region detection returned no regions.");
        MultiplayerAnalytics::ReportRegionDetectFailed("no_regions");
        co_return false;
    }

    std::vector<RegionSummary> offered;
    for (const RoomRegionPing& region : answer) {
        offered.push_back({region.code, region.pingMs});
    }
    _regions = KeepUsable(std::move(offered));
    // This refers into _regions, which must not change before the last use below.
    const RegionSummary& best = Best(_regions);
    SetSelectedRegion(best.code);
    SaveCachedRegionList();
    Log::Info("[MultiplayerRegionService] Best region detected: {} ({} ms).", best.code, best.ping);
    MultiplayerAnalytics::ReportRegionChanged(best.code, "auto", best.ping);
    co_return true;
}

std::vector<MultiplayerRegionService::RegionSummary>
MultiplayerRegionService::KeepUsable(std::vector<RegionSummary> answer) {
    // Of eu and jp only eu stays, while jp and kr alone would both stay. A non-empty answer
    // therefore never becomes empty here.
    if (std::ranges::any_of(answer, [](const RegionSummary& region) { return IsAllowedRegion(region.code); })) {
        std::erase_if(answer, [](const RegionSummary& region) { return !IsAllowedRegion(region.code); });
    }
    return answer;
}

const MultiplayerRegionService::RegionSummary&
MultiplayerRegionService::Best(const std::vector<RegionSummary>& regions) {
    // With pings 0, 80, 45 and 45, the 80 replaces the unmeasured 0 and the first 45 replaces the
    // 80. The second 45 does not win, because the comparison is strict.
    const RegionSummary* best = &regions.front();
    for (const RegionSummary& region : regions) {
        // An unmeasured region replaces nobody, and is replaced by the first measured one.
        if (region.ping >= 1 && (best->ping < 1 || best->ping > region.ping)) {
            best = &region;
        }
    }
    return *best;
}

} // namespace tolvane
