#pragma once

#include "foundation/scopes/IService.h"

#include <string_view>

namespace tolvane {

/// How often a full-screen ad may come. Rewarded ads are never gated.
class IAdGatingService : public IService {
public:
    /// The shared cool-down, the session's cap and the day's cap.
    virtual bool CanShowInterstitial() const = 0;
    /// The cool-down alone.
    virtual bool CanShowAppOpen() const = 0;
    /// The caps alone: a break has its own interval.
    virtual bool CanShowCommercialBreak() const = 0;
    virtual void ArmSharedCooldown() = 0;
    virtual void NoteInterstitialShown() = 0;

    virtual bool CommercialBreakEnabled() const = 0;
    virtual int CommercialBreakIntervalSec() const = 0;
    virtual bool MilestoneCloseInterEnabled() const = 0;
    virtual bool IsButtonInterAllowed(std::string_view buttonId) const = 0;
    virtual int RemainingSessionInterstitials() const = 0;
};

} // namespace tolvane
