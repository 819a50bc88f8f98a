#pragma once

#include "ui/navigation/OverlayBase.h"

#include <optional>
#include <vector>

namespace tolvane {

class CanvasImage;
class CanvasRect;
class Label;

/// The 3-2-1 before a commercial break. It stays up over whatever opens meanwhile, such as the pause, and so stands
/// where it hides none of that: where it was laid out, or else in the first of `otherPlaces` that is free.
class CommercialBreakCountdownOverlay final : public OverlayBase {
public:
    /// Where the panel may stand: its pivot at that anchor, that far from it in canvas units.
    struct Place {
        Vec2 anchor{0.5f};
        Vec2 position{0.0f};
    };

    Ref<Label> countdownText;
    Ref<CanvasImage> fillInner;
    Ref<CanvasRect> panel; // what moves
    std::vector<Place> otherPlaces;

    /// Shows itself, counts down in unscaled time for at least a second, and hides itself however that ends.
    Task<> PlayAsync(int fromSeconds, CancellationToken cancellation = {});

private:
    void Display(float fill, int seconds);
    void StandClear();
    void PutPanel(const Place& place);

    std::optional<Place> _home; // as laid out
    Vec2 _offset{0.0f};         // from there, in canvas units
};

} // namespace tolvane
