#pragma once

#include "services/ads/AdNetwork.h"

#include <map>
#include <optional>
#include <set>

namespace tolvane {

/// How every ad ends, so that each path of the game can be played.
enum class AdOutcome {
    House,   // a card is shown
    Instant, // over in a frame, reward granted
    Skip,    // over in a frame, no reward
    NoFill,  // nothing ever loads
    Fail,    // loads, but can't be shown
};

/// What draws the house ads. Its full-screen card must work while the game is suspended.
class HouseAdDisplay {
public:
    virtual ~HouseAdDisplay() = default;

    virtual void ShowCard(bool rewarded, std::string_view tip) = 0;
    virtual void SetCardSecondsLeft(float seconds) = 0;
    virtual void HideCard() = 0;
    virtual void ShowView(AdFormat format, const AdViewPosition& position, std::string_view tip) = 0;
    virtual void HideView(AdFormat format) = 0;
    virtual float Density() const = 0;

    /// The player closed the card.
    Event<> Dismissed;
};

/// An ad network with nothing to sell: its ads are driving tips. It goes through the whole cycle of a real one, and a
/// full-screen card suspends the game as a phone does.
class HouseAds final : public AdNetwork {
public:
    static constexpr float CardSeconds = 3.0f;

    /// Without a display the cards take their time unseen.
    explicit HouseAds(AdOutcome outcome, std::unique_ptr<HouseAdDisplay> display = nullptr);
    ~HouseAds() override;

    void SetOutcome(AdOutcome outcome) { _outcome = outcome; }
    bool IsCardShown() const { return _card.has_value(); }
    /// Nothing unless that format's view is showing.
    std::optional<AdViewPosition> ShownView(AdFormat format) const;

    void Start(const std::vector<std::string>& adUnitIds) override;
    void SetVerboseLogging(bool) override {}
    void SetExtraParameter(std::string_view, std::string_view) override {}
    void SetUserId(std::string_view) override {}

    bool IsReady(const std::string& adUnitId) const override { return _loaded.contains(adUnitId); }
    void Load(AdFormat format, const std::string& adUnitId) override;
    void Show(AdFormat format, const std::string& adUnitId, const std::string& placement) override;

    float ScreenDensity() const override { return _display ? _display->Density() : 1.0f; }
    void CreateView(AdFormat format, const std::string& adUnitId, AdViewPosition position, bool adaptive) override;
    void MoveView(const std::string& adUnitId, AdViewPosition position) override;
    void SetViewShown(const std::string& adUnitId, bool shown) override;
    void DestroyView(const std::string& adUnitId) override;

private:
    struct Card {
        AdFormat format;
        AdRecord record;
        double endsAt = 0.0; // real time
    };

    struct View {
        AdFormat format;
        AdViewPosition position;
        bool shown = false;
        std::string_view tip; // one of the built-in tips
    };

    void Poll();
    void OpenCard(AdFormat format, const AdRecord& record);
    void CloseCard(bool watched);
    void PostEnd(AdFormat format, const AdRecord& record, bool watched);
    void Present(View& view);
    std::string_view NextTip();

    AdOutcome _outcome;
    std::unique_ptr<HouseAdDisplay> _display;
    std::vector<std::function<void()>> _posted;
    std::set<std::string> _loaded;
    std::map<std::string, View> _views;
    std::optional<Card> _card;
    std::size_t _tipsShown = 0;
    double _viewsRefreshAt = 0.0;
};

} // namespace tolvane
