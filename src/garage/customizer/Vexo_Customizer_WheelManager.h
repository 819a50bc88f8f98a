#pragma once

#include "garage/customizer/Vexo_Customizer.h"

#include <vector>

namespace tolvane {

/// The car's rims: a wheel of the package's catalogue on every wheel, or the car's own, of which it keeps a hidden copy
/// made on first use.
class Vexo_Customizer_WheelManager final : public Vexo_Customizer_Component {
public:
    int wheelIndex = -1; // into the catalogue; -1 the car's own

    /// The hidden copy of the car's own wheel; null when the car has no wheel model.
    SceneObject* DefaultWheelObj();

    void Initialize();
    /// The car's own wheels. The index becomes 0 rather than -1, as the package has always done.
    void Restore();
    void UpdateWheel(int index);
    void UpdateWheelWithoutSave(int index);
    /// Puts a copy of the model on every wheel, mirrored on the right, sized to it when asked.
    void ChangeWheels(const SceneObject* model, bool applyRadius);

private:
    bool Mount(int index);

    Ref<SceneObject> _defaultWheelObj;
    bool _defaultSearched = false;
    std::vector<Ref<SceneObject>> _spawnedWheels;
};

} // namespace tolvane
