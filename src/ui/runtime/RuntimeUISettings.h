#pragma once

#include "engine/math/Color.h"
#include "foundation/singletons/SingletonSettingsAsset.h"

namespace tolvane {

/// What RuntimeUI is made from. The root of each template carries the component that it is named after, and a rectangle
/// that is anchored to its parent's corners.
struct RuntimeUISettings final : SingletonSettingsAsset<RuntimeUISettings> {
    int canvasSortOrder = 1000;
    IVec2 canvasReferenceResolution{1920, 1080};

    bool useDotAnimationForLoading = true;
    std::shared_ptr<ObjectTemplate> fullScreenLoadingBehaviourReference;

    int numberOfToastsToSpawnAtStart = 3;
    int maxConcurrentToasts = 10; // kept idle in the pool
    Color toastDefaultBackgroundColor{0.0f, 0.0f, 0.0f, 0.58f};
    Color toastDefaultTextColor = Color::White;
    float toastDisappearAnimDuration = 0.23f;   // s
    float toastAppearAnimDuration = 0.35f;      // s
    float toastAppearDurationOnDisplay = 2.75f; // s
    std::shared_ptr<ObjectTemplate> toastBehaviourReference;

    int numberOfPopupsToSpawnAtStart = 1;
    std::shared_ptr<ObjectTemplate> dynamicPopupBehaviourReference;
};

} // namespace tolvane
