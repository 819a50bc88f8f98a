#pragma once

#include "engine/scene/Component.h"

#include <string>

namespace tolvane {

class Button;

/// Plays a sound of the effect library when a button is clicked.
class ButtonSFXPlayer final : public Component {
public:
    Ref<Button> button;  // the one on this object when empty
    std::string sfxName; // silent when empty

    void PlayClickSfx() const;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace tolvane
