#pragma once

#include "engine/render/internal/OccluderDepth.h"
#include "engine/render/internal/SceneDraws.h"
#include "engine/render/internal/ShadowMaps.h"

namespace tolvane {

class Camera;
class Drawable;
class View;

/// Walks the enabled drawables and turns them into the plain lists that the passes draw.
class SceneGatherer {
public:
    /// Chooses the levels of detail, measures every drawable and draws the occluders' depth from that view. The other
    /// calls work from that.
    void BeginFrame(const Camera& camera, const View& view, const FrameUniforms& frame);

    /// Changes when the set of static casters does.
    std::uint64_t StaticCasterSignature() const { return _staticSignature; }
    std::span<const ShadowCaster> StaticCasters();
    /// Those whose shadows fall within the area. They decide which draws look at the map of moving shadows.
    std::span<const ShadowCaster> MovingCasters(const Rect& area);

    /// The height of the mirroring floor that is in view, if there is one.
    std::optional<float> MirrorHeight() const;

    struct Options {
        bool staticShadows = true;
        /// Gathers for the mirror at that height: only what rises above it. Otherwise the view is the frame's own,
        /// and what the occluders hide in it is left out.
        std::optional<float> mirrorHeight;
        /// For measuring: where what they hide goes instead.
        SceneDraws* hidden = nullptr;
    };
    void Gather(const View& view, const Options& options, SceneDraws& list) const;

    const OccluderDepth& Occluders() const { return _occluders; }

private:
    struct Item {
        Drawable* drawable;
        Bounds bounds;
    };

    void AddCasters(const Item& item, std::vector<ShadowCaster>& casters) const;
    bool ShowsMovingShadows(const Item& item) const;

    const Camera* _camera = nullptr;
    const View* _view = nullptr;
    const FrameUniforms* _frame = nullptr;
    std::vector<Item> _items;
    std::vector<ShadowCaster> _staticCasters;
    std::vector<ShadowCaster> _movingCasters;
    OccluderDepth _occluders;
    std::uint64_t _staticSignature = 0;
};

} // namespace tolvane
