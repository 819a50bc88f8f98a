#pragma once

#include "engine/canvas/CanvasImage.h"
#include "engine/scene/Component.h"

#include <optional>

namespace tolvane {

/// Sits on a chip's text and keeps the pill around it shown only while the text is: a screen that hides a chip's text
/// hides the whole chip, and the row that holds it closes the gap.
class ChipPill final : public Component {
public:
    Ref<CanvasImage> pill; // the text's parent, with a LayoutHint

private:
    void OnEnable() override;
    void OnDisable() override;
    void Show(bool shown);

    /// Whether the pill was placed by itself rather than by the row that holds it, as it stood when first shown.
    std::optional<bool> _standsApart;
};

} // namespace tolvane
