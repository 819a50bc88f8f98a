#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane {

class Mesh;
class MeshRenderer;

/// Paint damage of one body mesh: a value 0..1 a vertex, kept in the red of the mesh's vertex colours, which the paint
/// shader draws as scraped metal. Collisions raise it around their contacts, the damage file restores it, a repair
/// clears it. A grid over the vertices, built once, finds those near a contact; the vertices are read once too, so a
/// dented mesh is painted where it was.
class VertexDamagePainter final : public Component {
public:
    static constexpr int MaxCellsPerAxis = 48;
    static constexpr std::string_view LegacyDefaultKey = "panel";

    float radius = 0.4f;                   // m, in the world, around a contact
    bool accumulate = true;                // hits add up; otherwise the strongest one stays
    std::string saveKey{LegacyDefaultKey}; // any other value is the save key as it stands
    Ref<MeshRenderer> meshFilter;          // the one on this object when unset

    /// Raises the damage around a point in the world by a strength 0..1. The colours reach the mesh at FlushColors.
    void ApplyDamage(const Vec3& worldPoint, float amount);
    /// Uploads the colours when they changed.
    void FlushColors();
    /// All clean, uploaded at once.
    void ResetDamage();
    /// A section of the damage file: one byte a vertex from `offset`. Only raises damage.
    void ApplyLoadedDamage(std::span<const std::uint8_t> bytes, std::size_t offset);
    /// The older files' values, one a vertex; nothing unless the count matches. Only raises damage.
    void ApplyLoadedLegacyDamage(std::span<const float> values);

    bool HasPendingChanges() const { return _colorsDirty; }
    bool HasAnyDamage() const { return _anyDamage; }
    std::uint32_t KeyHash() const { return _keyHash; }
    const std::string& ResolvedSaveKey() const { return _resolvedKey; }
    int VertexCount() const { return static_cast<int>(_verts.size()); }
    void CopyDamageTo(std::span<float> destination) const;

    /// FNV-1a over the UTF-16 code units of the text.
    static std::uint32_t HashKey(std::string_view key);
    /// Every character that is no letter or digit becomes "_".
    static std::string Sanitize(std::string_view text);

private:
    void OnCreate() override;

    void BuildSaveKey();
    void BuildSpatialGrid();
    int CellCoord(float value, int axis) const;
    int VertexCellIndex(const Vec3& position) const;
    void SetDamage(std::size_t vertex, float value, std::uint8_t red);

    std::shared_ptr<Mesh> _mesh;
    std::vector<Vec3> _verts;
    std::vector<float> _damage;
    std::vector<Color32> _colors32;
    float _invScale = 1.0f;
    bool _colorsDirty = false;
    bool _anyDamage = false;
    Vec3 _boundsMin{0.0f};
    Vec3 _boundsMax{0.0f};
    std::array<int, 3> _cells{1, 1, 1};
    Vec3 _invCell{0.0f}; // cells a local unit
    std::vector<int> _cellStart;
    std::vector<int> _cellVerts;
    std::string _resolvedKey;
    std::uint32_t _keyHash = 0;
};

} // namespace tolvane
