#pragma once

#include "services/device/Device.h"
#include "services/device/LocalNativeBridge.h"

#include <string_view>
#include <vector>

namespace tolvane {

/// The desktop's answers. It has no store and no motor, so links and pulses are only noted.
class LocalDevice final : public Device {
public:
    struct Settings {
        bool mobile = false;
        bool online = true;
        std::string country; // ISO 3166 code; empty is unknown
        std::string launchUrl;
        std::optional<std::string> reviewError; // makes the review flow fail

        /// The window system's clipboard. Without them the clipboard is private to the process.
        std::function<std::string()> readClipboard;
        std::function<void(const std::string&)> writeClipboard;
    };

    LocalDevice();
    explicit LocalDevice(Settings settings);

    /// The language of a POSIX locale name such as "de_DE.UTF-8".
    static std::string LanguageOfLocale(std::string_view locale);

    void SetOnline(bool online) { _settings.online = online; }
    void SetLaunchUrl(std::string url) { _settings.launchUrl = std::move(url); }
    bool KeepsAwake() const { return _keepAwake; }
    int HapticsPlayed() const { return _hapticsPlayed; }
    const std::vector<std::string>& OpenedUrls() const { return _openedUrls; }

    bool IsMobile() const override { return _settings.mobile; }
    bool IsOnline() const override { return _settings.online; }
    bool IsOnCarrierData() const override { return false; }
    int MemoryMegabytes() const override;
    std::string Language() const override;
    void SetKeepAwake(bool keepAwake) override { _keepAwake = keepAwake; }
    std::string ClipboardText() const override;
    void SetClipboardText(const std::string& text) override;
    bool HapticsEnabled() const override { return _hapticsEnabled; }
    void SetHapticsEnabled(bool enabled) override { _hapticsEnabled = enabled; }
    void PlayHaptic(HapticPreset preset) override;
    std::string LaunchUrl() const override { return _settings.launchUrl; }
    void OpenUrl(const std::string& url) override { _openedUrls.push_back(url); }
    void RequestReview(ReviewCallback done) override { done(_settings.reviewError); }
    void LaunchReview(ReviewCallback done) override { done(_settings.reviewError); }
    LocalNativeBridge& Bridge() override { return _bridge; }

private:
    Settings _settings;
    LocalNativeBridge _bridge;
    std::string _clipboard;
    std::vector<std::string> _openedUrls;
    int _hapticsPlayed = 0;
    bool _hapticsEnabled = true;
    bool _keepAwake = false;
};

} // namespace tolvane
