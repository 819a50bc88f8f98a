#pragma once

#include "services/device/NativeBridge.h"

#include <functional>
#include <optional>
#include <string>

namespace tolvane {

enum class HapticPreset { LightImpact };

/// What the game asks of the machine it runs on, apart from its window. Reached through `Provider<Device>`.
/// Main thread only. The country and the device id come from plugin classes, through Bridge().
class Device {
public:
    /// Hears the end of a step of the review flow: nothing on success, else what went wrong.
    using ReviewCallback = std::function<void(std::optional<std::string> error)>;

    virtual ~Device() = default;

    /// A phone or a tablet: cars are driven with the touch controls.
    virtual bool IsMobile() const = 0;
    /// Some network is reachable. That says nothing about any server.
    virtual bool IsOnline() const = 0;
    virtual bool IsOnCarrierData() const = 0;
    virtual int MemoryMegabytes() const = 0;
    /// The system language by its English name ("German", "ChineseSimplified"), or "Unknown".
    virtual std::string Language() const = 0;
    virtual void SetKeepAwake(bool keepAwake) = 0;

    virtual std::string ClipboardText() const = 0;
    virtual void SetClipboardText(const std::string& text) = 0;

    virtual bool HapticsEnabled() const = 0;
    virtual void SetHapticsEnabled(bool enabled) = 0;
    /// Does nothing while haptics are switched off.
    virtual void PlayHaptic(HapticPreset preset) = 0;

    /// The deep link with which the game was opened, or empty.
    virtual std::string LaunchUrl() const = 0;
    /// Hands a link to the system. Throws when nothing takes it.
    virtual void OpenUrl(const std::string& url) = 0;

    /// The two steps of the store's review flow. `done` runs exactly once, possibly before the call returns.
    virtual void RequestReview(ReviewCallback done) = 0;
    virtual void LaunchReview(ReviewCallback done) = 0;

    virtual NativeBridge& Bridge() = 0;
};

} // namespace tolvane
