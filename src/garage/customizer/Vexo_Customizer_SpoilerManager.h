#pragma once

#include "engine/math/Color.h"
#include "garage/customizer/Vexo_Customizer.h"

#include <vector>

namespace tolvane {

class MeshRenderer;

/// One spoiler variant; one material slot of its renderer takes the body's paint.
class Vexo_Customizer_Spoiler final : public Vexo_Customizer_Component {
public:
    Ref<MeshRenderer> bodyRenderer;
    int index = -1; // the painted slot; -1 never painted
    Color color{0.5f, 0.5f, 0.5f, 1.0f};

    void UpdatePaint(const Color& color);

private:
    void OnEnable() override;
};

/// Which spoiler the car wears, if any.
class Vexo_Customizer_SpoilerManager final : public Vexo_Customizer_Component {
public:
    std::vector<Ref<Vexo_Customizer_Spoiler>> spoilers;
    int spoilerIndex = -1;
    bool paintSpoilers = true; // read by the package's forwarder

    void Initialize();
    void Restore();
    /// -1 takes the spoiler off; either way the choice is recorded and saved.
    void Upgrade(int index);
    void UpgradeWithoutSave(int index);
    void Paint(const Color& color);
    void DisableAll();
    void EnableAll();

private:
    bool Show(int index);
};

} // namespace tolvane
