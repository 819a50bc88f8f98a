#pragma once

#include "engine/core/Ref.h"

#include <vector>

namespace tolvane {

class OverlayBase;

/// The overlays of the HUD that a pause menu has set aside, to bring back when the game resumes. Both pause menus
/// clear the HUD the same way: the commercial-break countdown runs on through a pause, the milestone reward is closed
/// without its claim and comes back, the gold multiplier's offer is lost, and any other overlay is hidden and comes
/// back with its last data if it wants to.
class PausedOverlays {
public:
    /// Hides every overlay of the UI manager that is showing, in the manager's order. An overlay is remembered once,
    /// however often a pause sets it aside before it is restored.
    void SetAside();
    /// Shows again, at once and in the order met, each remembered overlay that asks to be restored, then forgets them.
    void Restore();
    /// Forgets the remembered overlays without showing them, as when the player leaves the city.
    void Forget() { _overlays.clear(); }

private:
    std::vector<Ref<OverlayBase>> _overlays;
};

} // namespace tolvane
