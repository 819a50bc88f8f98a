#pragma once

#include "engine/core/Transient.h"
#include "engine/tween/Tween.h"
#include "ui/runtime/SortOverride.h"
#include "ui/runtime/UIBehaviourBase.h"

namespace tolvane {

class Label;

/// Covers the screen while something loads, with a text behind which up to three dots come and go.
class FullScreenLoadingBehaviour final : public UIBehaviourBase<FullScreenLoadingBehaviour> {
public:
    Ref<Label> loadingText; // optional

    /// While it is shown, this starts afresh with the new text. A sort order lasts until `Hide`.
    void Show(std::string_view text = {}, SortOrder overriddenSortOrder = NoSortOrder);
    void Hide();

private:
    void OnCreate() override;
    void StartAnimation(std::string_view text);
    void StopAnimation() { _loadingTextTween.Kill(); }
    void ShowText(int dots);

    std::string _cachedLoadingText;
    bool _useDotAnimation = true;
    Transient<Tween> _loadingTextTween;
    Transient<SortOverride> _sortOverride;
};

} // namespace tolvane
