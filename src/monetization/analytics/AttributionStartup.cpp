/*
 * Brings the attribution backend up in a fixed order: load the config, initialise with its keys,
 * set the debug mode, register the purchase observer, start. Each finished step sets a flag in a
 * static record, which GetProgress exposes without needing the component, so a flag that is still
 * false shows which step did not finish.
 */
#include "monetization/analytics/AttributionStartup.h"

#include "engine/core/Log.h"
#include "engine/core/Provider.h"
#include "engine/scene/SceneObject.h"
#include "monetization/analytics/AttributionConfig.h"
#include "services/analytics/AttributionBackend.h"

namespace tolvane {
namespace {

GameStatic<AttributionStartup::Progress> progress;

void NoteInBackendLog(AttributionBackend::Notice notice, std::string_view data) {
    // Indexed by the numeric value of the notice, so the order must match that of Notice, and a
    // new notice needs a label here.
    constexpr std::array Labels{"conversionData", "conversionDataError", "openAttribution", "openAttributionError",
                                "validation",     "validationError",     "receipt",         "receiptError"};
    Provider<AttributionBackend>::Get().Note(Labels[static_cast<std::size_t>(notice)], data);
}

} // namespace

const AttributionStartup::Progress& AttributionStartup::GetProgress() {
    return *progress;
}

void AttributionStartup::OnCreate() {
    isDebug = false;
    Object().KeepAcrossScenes();
    progress->AwakeCalled = true;
}

void AttributionStartup::OnStart() {
    const auto config = AttributionConfig::Instance();
    if (!config) {
        Log::Error("[AttributionStartup] The AttributionConfig is missing; attribution is not started.");
        // Leaves before the backend is touched, with AwakeCalled as the one flag set by this
        // component.
        return;
    }
    progress->ConfigLoaded = true;

    AttributionBackend& backend = Provider<AttributionBackend>::Get();
    // The handler is null unless getConversionData is set, so by default no notices are written to
    // the backend's log.
    backend.Initialize(config->devKey, config->androidAppId, getConversionData ? NoteInBackendLog : nullptr);
    progress->InitSdkCalled = true;
    backend.SetDebug(isDebug);
    // Catches standard exceptions itself, so Start below runs with or without purchase
    // observation.
    ConfigurePurchaseConnector();
    backend.Start();
    progress->StartSdkCalled = true;
}

void AttributionStartup::ConfigurePurchaseConnector() const {
    try {
        Provider<AttributionBackend>::Get().ObservePurchases({
            .store = "google_play",
            .sandbox = isDebug,
            .storeApiVersion = 2,
            .logsSubscriptions = true,
            .logsInAppPurchases = true,
            .validatesRevenue = true,
            .purchaseParameters = {{"purchase_source", "main_store"}},
            .storeV2Parameters = {{"store_v2_custom_param", "store_v2_value"}},
        });
        progress->PurchaseConnectorConfigured = true;
    } catch (const std::exception& error) {
        Log::Warning("[AttributionStartup] The purchase connector failed; starting anyway. {}", error.what());
    }
}

} // namespace tolvane
