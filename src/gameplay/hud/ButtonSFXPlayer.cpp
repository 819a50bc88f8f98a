/*
 * Listens to a button's clicks while enabled and plays the named sound for each one; the button is
 * looked up on creation when none is assigned, and disabling removes the listener.
 */
#include "gameplay/hud/ButtonSFXPlayer.h"

#include "engine/canvas/Button.h"
#include "engine/scene/SceneObject.h"
#include "shell/audio/SFXManager.h"

namespace tolvane {

void ButtonSFXPlayer::PlayClickSfx() const {
    if (!sfxName.empty()) {
        SFXManager::Play(sfxName);
    }
}

void ButtonSFXPlayer::OnCreate() {
    if (!button) {
        button = Object().GetComponent<Button>();
    }
}

void ButtonSFXPlayer::OnEnable() {
    ListenToClicks(button, this, &ButtonSFXPlayer::PlayClickSfx);
}

void ButtonSFXPlayer::OnDisable() {
    if (button) {
        button->Clicked.Remove(this);
    }
}

} // namespace tolvane
