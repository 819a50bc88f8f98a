/*
 * Draws a round minimap centred on the player from values that other code passes in.
 * `ConfigureMap` sets the picture, `SetMapView` slides and turns it under the fixed arrow, and
 * `SetMarker` fills the pooled icon of a given index. A caller numbers its markers from 0 and then
 * passes the first unused index to `HideMarkersFrom`, which switches off icons left from earlier.
 * References are checked before use, so a widget with parts unassigned still draws the rest.
 */
#include "gameplay/minimap/MinimapWidget.h"

#include "engine/core/GameStatic.h"
#include "engine/math/Math.h"
#include "engine/scene/SceneObject.h"

#include <limits>

namespace tolvane {
namespace {

GameStatic<Ref<MinimapWidget>> instance;

/// Whether two sizes differ by more than rounding.
bool Differs(float a, float b) {
    // The tolerance grows with the values: between 100 and 100.00005 it is about 0.0001, so they
    // count as equal. The tiny lower bound keeps it above zero, without which two zeros would
    // count as different.
    const float tolerance =
        std::max(1e-6f * std::max(std::abs(a), std::abs(b)), std::numeric_limits<float>::denorm_min());
    return std::abs(a - b) >= tolerance;
}

void TurnTo(Transform& transform, float rotationZ) {
    const Vec3 euler = transform.LocalEulerAngles();
    transform.SetLocalEulerAngles({euler.x, euler.y, rotationZ});
}

} // namespace

MinimapWidget* MinimapWidget::Instance() {
    return instance->Get();
}

float MinimapWidget::Radius() const {
    if (!viewRoot) {
        return 0.0f;
    }
    const Vec2 size = viewRoot->Size();
    return 0.5f * std::min(size.x, size.y);
}

std::shared_ptr<Texture> MinimapWidget::CurrentMap() const {
    return mapImage ? mapImage->GetTexture() : nullptr;
}

void MinimapWidget::ConfigureMap(std::shared_ptr<Texture> texture) {
    if (!mapImage) {
        return;
    }
    const bool hasTexture = texture != nullptr;
    mapImage->SetTexture(std::move(texture));
    mapImage->SetEnabled(hasTexture);
    // No real radius is negative, so this makes the next `SetMapView` size the picture again even
    // if nothing else has changed.
    _lastRadius = -1.0f;
}

void MinimapWidget::ClearMap() {
    if (mapImage) {
        mapImage->SetTexture(nullptr);
        mapImage->SetEnabled(false);
    }
    HideMarkersFrom(0);
}

void MinimapWidget::SetMapView(Vec2 playerNorm, float rotationZ, float ratio) {
    ratio = std::max(ratio, 1e-4f);
    const float radius = Radius();
    if (mapImage) {
        if (Differs(radius, _lastRadius) || Differs(ratio, _mapRatio)) {
            _mapRatio = ratio;
            _lastRadius = radius;
            // With a radius of 100 and a ratio of 3 the picture becomes 600 units square, three
            // times the view's diameter.
            mapImage->GetRect().SetSizeDelta(Vec2(2.0f * radius * ratio));
        }
        // The picture moves against the player: at (0.5, 0) and a radius of 100 it shifts by -50,
        // which puts the player's place on the pivot. Turning the pivot then turns the map about
        // the player.
        mapImage->GetRect().SetAnchoredPosition(-playerNorm * radius);
    }
    if (mapPivot) {
        TurnTo(mapPivot->GetTransform(), rotationZ);
    }
}

void MinimapWidget::SetMarker(int index, const SpritePtr& sprite, Vec2 sizePx, const Color& color, Vec2 normPos,
                              float iconRotationZ) {
    if (!markersRoot || !markerIconTemplate) {
        return;
    }
    CanvasImage& icon = GetIcon(index);
    icon.sprite = sprite;
    icon.color = color;
    CanvasRect& rect = icon.GetRect();
    rect.SetSizeDelta(sizePx);
    rect.SetAnchoredPosition(normPos * Radius());
    TurnTo(icon.GetTransform(), iconRotationZ);
    icon.Object().SetActive(true);
}

void MinimapWidget::HideMarkersFrom(int index) {
    // A negative index has to become 0 before the conversion, or it would wrap to a huge unsigned
    // value and hide nothing.
    for (std::size_t i = static_cast<std::size_t>(std::max(index, 0)); i < _iconPool.size(); ++i) {
        if (_iconPool[i]) {
            _iconPool[i]->Object().SetActive(false);
        }
    }
}

void MinimapWidget::SetPlayerHeading(float rotationZ) {
    if (playerArrow) {
        TurnTo(playerArrow->GetTransform(), rotationZ);
    }
}

void MinimapWidget::SetTrackingActive(bool on) {
    if (mapImage) {
        mapImage->SetEnabled(on && mapImage->GetTexture());
    }
    if (playerArrow) {
        playerArrow->Object().SetActive(on);
    }
    if (!on) {
        HideMarkersFrom(0);
    }
}

void MinimapWidget::OnCreate() {
    UIWidget::OnCreate();
    instance = Ref<MinimapWidget>(this);
    if (markerIconTemplate) {
        markerIconTemplate->Object().SetActive(false);
    }
}

void MinimapWidget::OnDisable() {
    HideMarkersFrom(0);
}

void MinimapWidget::OnDestroy() {
    // Another widget may have registered itself in the meantime; its entry must survive the end of
    // this one.
    if (*instance == this) {
        instance = Ref<MinimapWidget>();
    }
    UIWidget::OnDestroy();
}

CanvasImage& MinimapWidget::GetIcon(int index) {
    if (_iconPool.capacity() == 0) {
        _iconPool.reserve(16);
    }
    // Fills the pool up to and including `index`, which must be 0 or more. New icons start
    // inactive, and `SetMarker` switches them on once they are set up. It also checks the template
    // and the parent that are dereferenced here.
    while (static_cast<int>(_iconPool.size()) <= index) {
        _iconPool.emplace_back(&Instantiate(*markerIconTemplate, {.parent = &markersRoot->Object(), .active = false}));
    }
    return *_iconPool[static_cast<std::size_t>(index)];
}

} // namespace tolvane
