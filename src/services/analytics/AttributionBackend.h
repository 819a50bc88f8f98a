/*
 * Declares the calls through which installs, purchases, events and ad revenue are reported, with
 * the plain structs those calls take. Initialize passes the keys and the listener, and Start sets
 * the backend going; until then AttributionId has nothing to return. Results that arrive on their
 * own come back through the listener as a Notice with its text.
 */
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane {

/// Where installs and revenue are reported. Reached through `Provider<AttributionBackend>`; any call may throw.
class AttributionBackend {
public:
    using Values = std::vector<std::pair<std::string, std::string>>;

    // Each kind of news has a second value for its failure, so a listener can tell the two apart
    // without parsing `data`. That text is only a view: a listener that keeps it must copy it.
    enum class Notice {
        ConversionData,
        ConversionDataError,
        OpenAttribution,
        OpenAttributionError,
        Validation,
        ValidationError,
        Receipt,
        ReceiptError,
    };
    using Listener = std::function<void(Notice notice, std::string_view data)>;

    struct PurchaseConnector {
        std::string store;
        bool sandbox = false;
        int storeApiVersion = 1;
        bool logsSubscriptions = false;
        bool logsInAppPurchases = false;
        bool validatesRevenue = false;
        Values purchaseParameters;
        Values storeV2Parameters;
    };

    struct AdRevenue {
        std::string monetizationNetwork;
        std::string mediationNetwork;
        std::string currency;
        double revenue = 0.0;
        Values parameters;
    };

    virtual ~AttributionBackend() = default;

    /// The listener may be empty.
    virtual void Initialize(std::string_view developerKey, std::string_view appId, Listener listener) = 0;
    virtual void SetDebug(bool debug) = 0;
    virtual void ObservePurchases(const PurchaseConnector& connector) = 0;
    virtual void Start() = 0;
    /// Empty until the backend has started.
    virtual std::string AttributionId() const = 0;

    virtual void SetCustomerUserId(std::string_view id) = 0;
    virtual void SendEvent(std::string_view name, const Values& values) = 0;
    virtual void LogAdRevenue(const AdRevenue& revenue) = 0;
    /// The backend's own log.
    virtual void Note(std::string_view label, std::string_view data) = 0;
};

} // namespace tolvane
