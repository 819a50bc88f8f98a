#include "content/scenes/CityMinimap.h"

#include "content/city/CityPlan.h"
#include "content/city/art/AtlasPainter.h"
#include "content/screens/Theme.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneObject.h"
#include "gameplay/minimap/MinimapManager.h"
#include "gameplay/minimap/MinimapMarker.h"

namespace tolvane {
namespace {

/// Far enough that the rim shows north from anywhere in the city.
constexpr float NorthReach = 100'000.0f; // m

/// A white N on a dark disc, painted large so that it stays smooth at the size of an icon.
SpritePtr NorthBadge() {
    constexpr int Size = 128;
    Image image(Size, Size);
    const AtlasPainter badge(image, {}, {Size, Size});
    badge.Disc(Vec2(Size / 2.0f), Size / 2.0f - 2.0f, theme::Night.WithAlpha(0.9f));
    badge.Text("N", Rect::FromCenter(Vec2(Size / 2.0f), Vec2(Size * 0.42f)), Color::White);
    return Sprite::FromTexture(
        std::make_shared<Texture>(std::move(image), TextureSampling{.wrap = TextureWrap::Clamp}));
}

void AddMarker(SceneObject& parent, std::string name, const Vec3& position, SpritePtr icon, Vec2 size,
               const Color& color) {
    SceneObject& object = parent.AddChild(std::move(name), position);
    object.AddComponent<MinimapMarker>().Configure(std::move(icon), size, color, true, true);
}

} // namespace

void AddCityMinimap() {
    SceneObject& object = SceneObject::Create("MinimapManager");
    auto& minimap = object.AddComponent<MinimapManager>();
    minimap.areaSize = city::MapSize;
    minimap.viewWorldDiameter = 300.0f;
    minimap.localVehicleIcon = Sprite::Icon("car"); // where the player left it
    minimap.localVehicleIconSize = {30.0f, 30.0f};
    minimap.localVehicleIconColor = theme::Gold;

    AddMarker(object, "North", {0.0f, 0.0f, NorthReach}, NorthBadge(), {28.0f, 28.0f}, Color::White);
    for (const CityPlace& place : CityPlan::Get().markers) {
        const bool isRunway = place.name == "RunwayStart";
        AddMarker(object, place.name, place.position, Sprite::Icon(isRunway ? "airplane-takeoff" : "steering"),
                  {30.0f, 30.0f}, isRunway ? theme::Blue : theme::Orange);
    }
}

} // namespace tolvane
