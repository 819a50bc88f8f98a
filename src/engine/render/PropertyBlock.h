#pragma once

#include "engine/math/Color.h"

#include <memory>
#include <variant>
#include <vector>

namespace tolvane {

class Texture;

/// The name of a shader property, turned into a number. A string converts by itself; keep the id where it is used
/// often.
class PropertyId {
public:
    PropertyId() = default;
    PropertyId(std::string_view name);
    PropertyId(const char* name) : PropertyId(std::string_view(name)) {}
    PropertyId(const std::string& name) : PropertyId(std::string_view(name)) {}

    bool IsValid() const { return _number >= 0; }
    bool operator==(const PropertyId&) const = default;

private:
    int _number = -1;
};

/// Named values for a shader. A material is one; a renderer lays others over its materials to look different from the
/// renderers that share them. Material.h lists the names.
class PropertyBlock {
public:
    void SetFloat(PropertyId id, float value) { Set(id, value); }
    /// Channels above 1 mean "that many times as bright".
    void SetColor(PropertyId id, const Color& value) { Set(id, value); }
    void SetVector(PropertyId id, const Vec4& value) { Set(id, value); }
    void SetTexture(PropertyId id, std::shared_ptr<const Texture> value) { Set(id, std::move(value)); }
    void Clear() { _entries.clear(); }

    bool IsEmpty() const { return _entries.empty(); }
    bool Has(PropertyId id) const;

    // Each is empty when the property is not set, or is of another kind.
    std::optional<float> GetFloat(PropertyId id) const;
    std::optional<Color> GetColor(PropertyId id) const;
    std::optional<Vec4> GetVector(PropertyId id) const;
    const Texture* GetTexture(PropertyId id) const;

    /// The values that every shader sees: "_Exp" (exposure, 1), "_Contrast" (added contrast, 0), "_Backface" (how much
    /// sun shines through two-sided surfaces), "_TireAOIntensity" (darkening of undersides) and "_Garage" (1 for
    /// a darker rim around the picture).
    static PropertyBlock& Globals();

private:
    using Value = std::variant<float, Color, Vec4, std::shared_ptr<const Texture>>;

    void Set(PropertyId id, Value value);
    template <class T>
    const T* Find(PropertyId id) const;

    std::vector<std::pair<PropertyId, Value>> _entries;
};

} // namespace tolvane
