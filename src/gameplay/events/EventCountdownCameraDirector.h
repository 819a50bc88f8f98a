#pragma once

#include "engine/scene/Component.h"

#include <vector>

namespace tolvane {

class CameraBlender;
class MainVehicleBehaviour;
class PathDolly;
class VirtualCamera;

/// The camera shots of an event's countdown: it takes the view from the vehicle camera, shows one hero camera after
/// another, each swept along its dolly, and gives the view back at "GO!". Without all its rig pieces it does nothing,
/// and the countdown runs from the vehicle camera.
class EventCountdownCameraDirector final : public Component {
public:
    Ref<SceneObject> cinematicGroup; // parent of the hero cameras; on only while the shots run
    Ref<CameraBlender> brain;        // shows the live hero camera
    Ref<Transform> rig;              // moved to the car when the shots begin
    Ref<Transform> lookTarget;       // authored; the hero cameras look at it
    std::vector<Ref<VirtualCamera>> heroCameras;
    std::vector<Ref<PathDolly>> heroDollies; // of each camera, at the same index; may be shorter
    float dollyStartPosition = 0.0f;
    float dollyEndPosition = 1.0f;
    float openingSweepSeconds = 2.0f; // s, unscaled

    bool IsActive() const { return _active; }

    void Begin(const MainVehicleBehaviour* vehicle);
    /// A number of the countdown: the first only lets the opening shot sweep on, the others cut to the next shot.
    void OnStep(int number, float stepSeconds);
    void ShowHeroShot(int beat, float stepSeconds);
    void OnGo() { End(); }
    /// Gives the view back to the vehicle camera. Safe to call again.
    void End();

    Ref<PathDolly> HeroDollyAt(int index) const;
    void StartSweep(Ref<PathDolly> dolly, float duration);
    void Activate(const Ref<VirtualCamera>& camera);

private:
    void OnCreate() override;
    void OnFrame() override;

    bool _active = false;
    int _priority = 0;
    int _heroBeat = 0;
    bool _openingLive = false;
    Ref<PathDolly> _activeDolly;
    float _sweepElapsed = 0.0f;
    float _sweepDuration = 0.0f;
};

} // namespace tolvane
