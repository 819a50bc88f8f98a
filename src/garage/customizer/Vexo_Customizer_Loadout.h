#pragma once

#include "engine/core/Json.h"
#include "engine/math/Color.h"
#include "garage/customizer/Vexo_CustomizationData.h"

#include <memory>
#include <optional>
#include <string_view>

namespace tolvane {

class Component;

/// Everything the package customizer has done to one car, and the document it stores under the car's key. An index
/// of -1 means none.
struct Vexo_Customizer_Loadout {
    /// The paint of a car that was never painted.
    static constexpr Color Unpainted{1.0f, 1.0f, 1.0f, 0.0f};

    Color paint = Unpainted;
    int spoiler = -1;
    int siren = -1;
    int wheel = -1;      // into the wheel catalogue
    int engineLevel = 0; // 0..5
    int handlingLevel = 0;
    int brakeLevel = 0;
    int speedLevel = 0;
    int decalIndexFront = -1;
    int decalIndexBack = -1;
    int decalIndexLeft = -1;
    int decalIndexRight = -1;
    int neonIndex = -1;
    /// Shared with the setup manager once it has applied it.
    std::shared_ptr<Vexo_CustomizationData> customizationData = std::make_shared<Vexo_CustomizationData>();

    /// The engine's colour equality, which the managers use to tell the unpainted marker.
    static bool SameColor(const Color& a, const Color& b);
    static bool IsUnpainted(const Color& paint) { return SameColor(paint, Unpainted); }

    /// Copies what that manager shows now; any other component changes nothing.
    void UpdateLoadout(const Component* component);

    void Describe(Fields& field);
    std::string ToDocument() const;
    /// None for a document that is not a loadout, rather than half of one.
    static std::optional<Vexo_Customizer_Loadout> FromDocument(std::string_view document);
};

} // namespace tolvane
