#pragma once

#include "engine/core/Event.h"

namespace tolvane {

class Camera;

/// Remembers the scene's main camera, and announces when another one tagged "MainCamera" is drawn.
class Vexo_MainCameraProvider {
public:
    static constexpr const char* Tag = "MainCamera";

    static inline StaticEvent<Camera&> OnMainCameraChanged;

    /// Null when no camera is enabled. Asking starts the watch.
    static Camera* MainCamera();
    /// Takes the engine's main camera now, whatever its tag.
    static void ForceRefresh();

    /// Starts watching the camera that each frame is drawn with.
    static void Initialize();
    /// Stops watching, and forgets the camera.
    static void Cleanup();
};

} // namespace tolvane
