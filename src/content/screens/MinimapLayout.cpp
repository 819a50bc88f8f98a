/*
 * Builds the round minimap as a stack of children under one root, then hands the parts that change
 * to MinimapWidget through its fields. Siblings draw in the order they are added, so the shadow
 * comes first, then the map, the bezel, the markers and the player's arrow on top.
 */
#include "content/screens/MinimapLayout.h"

namespace tolvane {
namespace {

using namespace kit;

constexpr float Diameter = 300.0f;
constexpr float Bezel = 12.0f;
constexpr Color Water = Color::Hex(0x1C4460); // what lies beyond the baked map

Node<CanvasRect> AddArrow(const Box& face) {
    const auto arrow = face.Group("playerArrow").Size(56.0f, 56.0f);
    const auto halo = arrow.Disc("Halo", theme::Night.WithAlpha(0.55f), 40.0f);
    halo->look.glowSize = 10.0f;
    halo->look.glowColor = theme::Night.WithAlpha(0.5f);
    arrow.Icon("Arrow", "navigation", 50.0f).Tint(theme::Gold);
    return arrow;
}

} // namespace

Node<MinimapWidget> BuildMinimap(const Box& parent) {
    const auto root = parent.Group("minimap").Size(Diameter, Diameter).At(TopLeft);
    const auto widget = root.With<MinimapWidget>();
    widget->viewRoot = root;

    // Child of the root, not of the masked face, which would cut the glow off at the circle.
    const auto shadow = root.Disc("Shadow", theme::Night.WithAlpha(0.6f), Diameter);
    shadow->look.glowSize = 18.0f;
    shadow->look.glowColor = theme::Shadow;

    // Everything is cut to the circle, so that icons at the rim sit on the bezel.
    const auto face = root.Disc("Face", Water, Diameter).Masked();
    // The markers hang beside this pivot, not under it, so turning the pivot does not turn them.
    const auto pivot = face.Group("mapPivot");
    widget->mapPivot = pivot;
    widget->mapImage = pivot.Picture("mapImage", nullptr);
    widget->mapImage->SetEnabled(false); // until the map has loaded

    const auto bezel = face.Disc("Bezel", theme::Night.WithAlpha(0.72f), Diameter);
    bezel->look.ringWidth = Bezel;
    bezel->look.outlineWidth = 2.0f;
    bezel->look.outlineColor = Color::White.WithAlpha(0.35f);
    // 300 - 2 * 12 + 2 = 278 across, so this thin ring covers the bezel's inner edge at 276.
    face.Disc("Edge", Color::White.WithAlpha(0.8f), Diameter - 2.0f * Bezel + 2.0f)->look.ringWidth = 2.5f;

    const auto markers = face.Group("markersRoot");
    widget->markersRoot = markers;
    widget->markerIconTemplate = markers.Icon("markerIcon", "map-marker", 28.0f);
    widget->playerArrow = AddArrow(face);
    return widget;
}

} // namespace tolvane
