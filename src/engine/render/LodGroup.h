#pragma once

#include "engine/render/Drawable.h"

namespace tolvane {

/// Draws one of several sets of renderers, by the camera's distance. It leaves their enabled flags and their objects
/// alone, and a renderer may be in several sets.
class LodGroup final : public Component {
public:
    struct Level {
        float until = math::Infinity; // m
        std::vector<Ref<Drawable>> renderers;
    };

    /// Near to far. Beyond the last one nothing is drawn.
    std::vector<Level> levels;
    /// The point that the distance is measured to, in the object's space.
    Vec3 center;
    /// The level that throws the shadow, whichever one is drawn; -1 for the last.
    int shadowLevel = -1;
    /// Beyond it, in metres, none throws one.
    float shadowUntil = math::Infinity;

    /// The renderer calls it before each frame.
    void Choose(const Vec3& eye);

private:
    void OnEnable() override;
    void OnDisable() override;

    void Apply(int shownLevel);
    void SetAll(const Drawable::Detail& detail);

    Transient<std::optional<int>> _chosen;
    Transient<std::optional<bool>> _throws;
};

} // namespace tolvane
