#pragma once

#include "engine/core/Event.h"

namespace tolvane {

struct Collision;
class SceneObject;
class Vexo_AICarController;
class Vexo_CarControllerV4;

/// The wiring between the vehicle package's parts. An event is raised by calling it. Main thread only.
struct Vexo_Events {
    // Comings and goings
    static inline StaticEvent<Vexo_CarControllerV4&> OnVexoPlayerSpawned; // at the end of the frame that enabled it
    static inline StaticEvent<Vexo_CarControllerV4&> OnVexoPlayerDestroyed;
    static inline StaticEvent<Vexo_CarControllerV4&, const Collision&> OnVexoPlayerCollision;
    static inline StaticEvent<Vexo_AICarController&> OnVexoAISpawned;
    static inline StaticEvent<Vexo_AICarController&> OnVexoAIDestroyed;
    static inline StaticEvent<SceneObject&> OnQmvCameraSpawned;
    static inline StaticEvent<> OnBehaviorChanged;
    static inline StaticEvent<> OnVehicleChanged;

    // The driver's requests. Every enabled car hears them; only one that the player drives acts.
    static inline StaticEvent<> OnStartStopEngine;
    static inline StaticEvent<> OnLowBeamHeadlights;
    static inline StaticEvent<> OnHighBeamHeadlights;
    static inline StaticEvent<> OnIndicatorLeft;
    static inline StaticEvent<> OnIndicatorRight;
    static inline StaticEvent<> OnIndicatorHazard;
    static inline StaticEvent<> OnInteriorlights;
    static inline StaticEvent<> OnGearShiftUp;
    static inline StaticEvent<> OnGearShiftDown;
    static inline StaticEvent<bool> OnNGear; // true on press, false on release
    static inline StaticEvent<> OnTrailerDetach;

    // Requests to the camera and the scene manager
    static inline StaticEvent<> OnChangeCamera;
    static inline StaticEvent<bool> OnLookBack;
    static inline StaticEvent<bool> OnSlowMotion;
    static inline StaticEvent<> OnRecord;
    static inline StaticEvent<> OnReplay;
};

} // namespace tolvane
