#pragma once

#include "engine/core/Event.h"
#include "engine/math/Math.h"

#include <string>
#include <variant>

namespace tolvane {

enum class AdFormat { Rewarded, Interstitial, AppOpen, Banner, Mrec };

/// What the network says about one ad.
struct AdRecord {
    std::string adUnitId;
    std::string format;
    std::string networkName;
    std::string dspName;
    std::string placement;
    double revenue = 0.0; // US dollars
};

struct AdError {
    int code = 0;
    std::string message;
};

enum class AdViewSpot { TopCenter, BottomCenter, Centered, CenterRight };
/// A named spot, or the view's top left corner in dp from the screen's top left.
using AdViewPosition = std::variant<AdViewSpot, Vec2>;

/// The ad mediation. Reached through `Provider<AdNetwork>`. Its callbacks come on the main thread, in a later frame
/// than the call that caused them.
class AdNetwork {
public:
    /// Each begins with the ad unit.
    struct Callbacks {
        Event<const std::string&, const AdRecord&> Loaded;
        Event<const std::string&, const AdError&> LoadFailed;
        Event<const std::string&, const AdRecord&> Displayed;
        Event<const std::string&, const AdError&, const AdRecord&> DisplayFailed;
        Event<const std::string&, const AdRecord&> RevenuePaid;
        Event<const std::string&, const AdRecord&> RewardReceived;
        Event<const std::string&, const AdRecord&> Hidden;
    };

    virtual ~AdNetwork() = default;

    Callbacks& On(AdFormat format) { return _callbacks[static_cast<std::size_t>(format)]; }
    /// With whether it succeeded.
    Event<bool> Started;

    virtual void Start(const std::vector<std::string>& adUnitIds) = 0;
    virtual void SetVerboseLogging(bool verbose) = 0;
    virtual void SetExtraParameter(std::string_view name, std::string_view value) = 0;
    virtual void SetUserId(std::string_view id) = 0;

    // Full-screen formats

    virtual bool IsReady(const std::string& adUnitId) const = 0;
    virtual void Load(AdFormat format, const std::string& adUnitId) = 0;
    virtual void Show(AdFormat format, const std::string& adUnitId, const std::string& placement) = 0;

    // Banners and rectangles: one view an ad unit, hidden when it is made

    /// Pixels a dp.
    virtual float ScreenDensity() const = 0;
    virtual void CreateView(AdFormat format, const std::string& adUnitId, AdViewPosition position, bool adaptive) = 0;
    virtual void MoveView(const std::string& adUnitId, AdViewPosition position) = 0;
    virtual void SetViewShown(const std::string& adUnitId, bool shown) = 0;
    virtual void DestroyView(const std::string& adUnitId) = 0;

private:
    std::array<Callbacks, 5> _callbacks;
};

} // namespace tolvane
