#pragma once

#include "engine/canvas/Button.h"
#include "engine/canvas/FadeGroup.h"

namespace tolvane {

/// The badge that shows the key of a button. It shows only while that key would press this button: of two buttons with
/// one key, the one drawn under the other, or one that can't be pressed now, hides its badge. It fades in when it is
/// switched on.
class KeyBadge final : public Component {
public:
    static constexpr float FadeSeconds = 0.12f;

    Ref<Button> button;
    Ref<FadeGroup> fade;

private:
    void OnEnable() override;
    void OnLateFrame() override;

    bool IsPressedByKey() const;
};

} // namespace tolvane
