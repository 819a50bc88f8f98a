#pragma once

#include "engine/canvas/CanvasImage.h"
#include "engine/scene/Component.h"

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
};

} // namespace tolvane
