#pragma once

#include "engine/math/Math.h"
#include "vehicles/physics/Vexo_Singleton.h"

namespace tolvane {

class Vexo_Skidmarks;

/// Holds a `Vexo_Skidmarks` for each surface of the ground table that has a template for one.
class Vexo_SkidmarksManager final : public Vexo_Singleton<Vexo_SkidmarksManager> {
public:
    /// By ground index.
    std::vector<Ref<Vexo_Skidmarks>> skidmarks;

    /// Answers what to pass as `lastIndex` next time: -1 starts a new strip, which it also does whenever the surface
    /// is another than in the last request of any wheel.
    int AddSkidMark(const Vec3& pos, const Vec3& normal, float intensity, float width, int lastIndex, int groundIndex);

    void CleanSkidmarks();
    void CleanSkidmarks(int index);

private:
    void OnCreate() override;

    Vexo_Skidmarks* Surface(int index) const;

    int _lastGroundIndex = 0;
};

} // namespace tolvane
