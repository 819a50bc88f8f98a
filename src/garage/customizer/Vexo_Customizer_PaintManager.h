#pragma once

#include "engine/math/Color.h"
#include "garage/customizer/Vexo_Customizer.h"

#include <memory>
#include <string>
#include <vector>

namespace tolvane {

class Material;
class Vexo_Customizer_PaintManager;

/// Recolours one body material of the car: the renderers' own copies of it, never the shared material, which other
/// cars use too.
class Vexo_Customizer_Paint final : public Vexo_Customizer_Component {
public:
    std::shared_ptr<Material> paintMaterial;
    std::string id = "_BaseColor"; // the shader's colour

    Vexo_Customizer_PaintManager* PaintManager() const;
    void UpdatePaint(const Color& color);

private:
    std::vector<std::shared_ptr<Material>> _instanceMaterials;
    bool _collected = false;
};

/// The body colour: applies the loadout's paint, previews and records a new one, and gives the stock colours back.
class Vexo_Customizer_PaintManager final : public Vexo_Customizer_Component {
public:
    std::vector<Ref<Vexo_Customizer_Paint>> paints;
    Color color = Color::White;       // the last applied
    std::vector<Color> defaultColors; // of each painter, from its shared material

    void Initialize();
    void Restore();
    /// Recorded and saved; the spoilers take the same colour.
    void Paint(const Color& color);
    void PaintWithoutSave(const Color& color);

private:
    void Apply(const Color& color);
};

} // namespace tolvane
