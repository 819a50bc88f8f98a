#pragma once

#include <functional>

namespace tolvane {

/// An offer of more gold for watching a rewarded ad, as the multiplier overlay shows it. Every callback is optional.
class GoldMultiplierAdOffer {
public:
    using Callback = std::function<void()>;

    GoldMultiplierAdOffer(int multiplier, int bonusGold, float closeSeconds, Callback onRewarded = {},
                          Callback onAdFailed = {}, Callback onExpired = {}, Callback onClaimInitiated = {})
        : Multiplier(multiplier),
          BonusGold(bonusGold),
          CloseSeconds(closeSeconds),
          OnClaimInitiated(std::move(onClaimInitiated)),
          OnRewarded(std::move(onRewarded)),
          OnAdFailed(std::move(onAdFailed)),
          OnExpired(std::move(onExpired)) {}

    int Multiplier;     // shown as "x5"
    int BonusGold;      // shown as what the ad pays
    float CloseSeconds; // how long the offer stands; 0 or less for the overlay's own
    Callback OnClaimInitiated;
    Callback OnRewarded;
    Callback OnAdFailed;
    Callback OnExpired;
};

} // namespace tolvane
