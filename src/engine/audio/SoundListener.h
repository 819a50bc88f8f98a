#pragma once

#include "engine/scene/Component.h"

namespace tolvane {

/// The player's ears; it belongs on a camera's object. Of several, the one enabled last hears. With none, the
/// player hears from the main camera.
class SoundListener final : public Component {
public:
    /// The master volume, 0..1.
    static float Volume();
    static void SetVolume(float volume);

    /// Holds every source where it is, except those that ignore the pause.
    static bool IsPaused();
    static void SetPaused(bool paused);

private:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace tolvane
