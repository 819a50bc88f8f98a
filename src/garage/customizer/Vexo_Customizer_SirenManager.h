#pragma once

#include "garage/customizer/Vexo_Customizer.h"

#include <vector>

namespace tolvane {

/// Marks one siren variant of a car.
class Vexo_Customizer_Siren final : public Vexo_Customizer_Component {};

/// Which siren the car carries, if any.
class Vexo_Customizer_SirenManager final : public Vexo_Customizer_Component {
public:
    std::vector<Ref<Vexo_Customizer_Siren>> sirens;
    int sirenIndex = -1;

    void Initialize();
    void Restore();
    /// -1 takes the siren off; either way it is recorded and saved.
    void Upgrade(int index);
    void UpgradeWithoutSave(int index);
    void DisableAll();
    void EnableAll();

private:
    void Show(int index);
};

} // namespace tolvane
