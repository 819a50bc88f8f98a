#pragma once

#include "engine/canvas/CanvasImage.h"
#include "ui/widgets/UIWidget.h"

#include <memory>
#include <vector>

namespace tolvane {

class Texture;

/// The round map of the gameplay screen: the baked city under a turning pivot, a fixed arrow in the middle and a pool
/// of icons above. It only draws what it is told; `MinimapManager` works out where everything goes.
///
/// Lengths are canvas units, and positions on the map are in widget radii from its centre.
class MinimapWidget final : public UIWidget {
public:
    Ref<CanvasRect> viewRoot;            // the round view; its radius is half its smaller side
    Ref<CanvasRect> mapPivot;            // turns the map
    Ref<CanvasImage> mapImage;           // the baked map, under the pivot
    Ref<CanvasRect> markersRoot;         // the icons' parent, which does not turn
    Ref<CanvasImage> markerIconTemplate; // copied for each icon
    Ref<CanvasRect> playerArrow;         // fixed in the middle

    /// The live widget, or null.
    static MinimapWidget* Instance();

    float Radius() const;
    std::shared_ptr<Texture> CurrentMap() const;

    void ConfigureMap(std::shared_ptr<Texture> texture);
    void ClearMap();
    /// `playerNorm` is where the player is on the map, in radii from the map's centre; `ratio` is how many diameters
    /// of the view the whole map spans.
    void SetMapView(Vec2 playerNorm, float rotationZ, float ratio);
    void SetMarker(int index, const SpritePtr& sprite, Vec2 sizePx, const Color& color, Vec2 normPos,
                   float iconRotationZ);
    void HideMarkersFrom(int index);
    void SetPlayerHeading(float rotationZ);
    void SetTrackingActive(bool on);

private:
    void OnCreate() override;
    void OnDisable() override;
    void OnDestroy() override;

    CanvasImage& GetIcon(int index);

    std::vector<Ref<CanvasImage>> _iconPool;
    float _mapRatio = 1.0f;
    float _lastRadius = -1.0f;
};

} // namespace tolvane
