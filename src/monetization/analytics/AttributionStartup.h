#pragma once

#include "engine/core/GameStatic.h"
#include "engine/scene/Component.h"

namespace tolvane {

/// Starts the attribution backend, once a process.
class AttributionStartup final : public Component {
public:
    /// Each is set once its step has run.
    struct Progress {
        bool AwakeCalled = false;
        bool ConfigLoaded = false;
        bool InitSdkCalled = false;
        bool PurchaseConnectorConfigured = false;
        bool StartSdkCalled = false;
    };

    static const Progress& GetProgress();

    bool isDebug = false; // cleared on creation, so that no build ships with the sandbox on
    bool getConversionData = false;

private:
    void OnCreate() override;
    void OnStart() override;

    void ConfigurePurchaseConnector() const;
};

} // namespace tolvane
