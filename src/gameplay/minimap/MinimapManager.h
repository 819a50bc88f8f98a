#pragma once

#include "engine/async/Task.h"
#include "engine/canvas/Sprite.h"
#include "engine/math/Color.h"
#include "foundation/singletons/SingletonComponent.h"

#include <memory>
#include <string>
#include <vector>

namespace tolvane {

class MainVehicleBehaviour;
class MinimapMarker;
class MinimapWidget;
class Texture;

/// Runs the minimap of the city: loads the baked map, follows the player's car, and tells the `MinimapWidget` each
/// frame where the map lies, how it is turned and where every `MinimapMarker` goes. The map turns with the camera, so
/// that up on the map is ahead on the screen.
///
/// The markers and the map are kept across scenes; the scene switcher lets the map go on the way to the garage.
class MinimapManager final : public SingletonComponent<MinimapManager> {
public:
    Vec3 areaCenter{0.0f};             // the world point at the middle of the baked map
    float areaSize = 1000.0f;          // m that the baked map covers from edge to edge
    float viewWorldDiameter = 300.0f;  // m shown across the widget
    float markerEdgeClamp = 0.92f;     // share of the radius at which markers that stick to the rim stop
    Ref<Transform> rotationSource;     // whose heading turns the map; the vehicle camera's when unset
    bool rotatePlayerToVehicle = true; // the arrow shows the car's heading against the map's
    bool invertMapRotation = false;
    SpritePtr localVehicleIcon; // of the player's own car while it is parked; none shows no marker
    Vec2 localVehicleIconSize{26.0f, 26.0f};
    Color localVehicleIconColor = Color::White;
    /// The baked map, as a built-in resource: the name is what follows "/Resources/", up to the extension.
    std::string captureOutputPath = "assets/minimap/Resources/MinimapBaked.png";

    static void RegisterMarker(MinimapMarker* marker);
    static void UnregisterMarker(MinimapMarker* marker);
    /// Clears the widget's map and lets go of the loaded one.
    static void UnloadMapTexture();

    bool HasVehicle() const { return static_cast<bool>(_target); }
    bool HudConnected() const;
    bool MapLoaded() const;
    int ActiveMarkers() const;
    float MapExtentRatio() const { return areaSize / std::max(viewWorldDiameter, 1.0f); }

    /// The resource name of a map saved at that path, or empty when it lies in no "Resources" folder.
    static std::string ResourceNameOf(std::string path);

private:
    int ExecutionOrder() const override { return 100; } // after the camera has moved
    void OnStart() override;
    void OnLateFrame() override;

    Task<> LoadMapAsync(std::string name);
    Ref<Transform> FindTarget() const;
    /// The markers on the player's own cars: the one left to walk, and online the one first owned after taking
    /// another.
    void UpdateLocalVehicleMarker();
    void MaintainVehicleMarker(Ref<MinimapMarker>& marker, const MainVehicleBehaviour* car) const;
    float ResolveViewYaw() const;
    void UpdateMinimap(MinimapWidget& widget) const;

    Ref<Transform> _target;
    bool _trackingActive = false;
    bool _mapLoadStarted = false;
    Ref<MinimapMarker> _localVehicleMarker;
    Ref<MinimapMarker> _ownedVehicleMarker;
};

} // namespace tolvane
