#pragma once

#include "engine/canvas/Button.h"
#include "engine/canvas/CanvasImage.h"
#include "foundation/authoring/SetRefAttribute.h"

namespace tolvane {

/// Shows how reference fields are marked for an authoring tool.
class SetRefTest final : public Component {
public:
    static constexpr SetRefAttribute TestImageRef{"Image_Test", typeid(CanvasImage)};
    static constexpr SetRefAttribute TestButtonRef{typeid(Button)};
    static constexpr SetRefAttribute TestTransformRef{"Transform_Test"};

    Ref<CanvasImage> testImage;
    Ref<Button> testButton;
    Ref<Transform> testTransform;
};

/// The same for a reference that is looked for two levels up.
class SetRefTest2 final : public Component {
public:
    static constexpr SetRefAttribute TargetTransformRef{2, "Target"};

    Ref<Transform> targetTransform;
};

} // namespace tolvane
