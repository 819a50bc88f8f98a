/*
 * Draws the colour picker and the two kinds of selectable tile, and turns input on them into
 * events. In the palette, the hue slider and pointer picks on the square each change part of one
 * hue, saturation and value state, from which an opaque colour is rebuilt, drawn and announced.
 * The tiles hold no selection logic: a click hands out the tile itself, and the listener decides
 * what follows and pushes the new state back in. Authored parts are tested before use, so a layout
 * may omit them.
 */
#include "garage/customization/CustomizationWidgets.h"

#include "engine/canvas/CanvasImage.h"
#include "engine/canvas/CanvasRect.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/Slider.h"
#include "engine/core/Format.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneObject.h"
#include "gameplay/hud/UIFx.h"
#include "ui/widgets/EnhancedButton.h"
#include "ui/widgets/OptionalParts.h"

#include <algorithm>
#include <cmath>

namespace tolvane {
namespace {

// Calls colorAt once per texel, row by row. Clamping keeps filtering at one edge from blending in
// the opposite edge.
std::shared_ptr<Texture> Gradient(int width, int height, const auto& colorAt) {
    Image image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.Pixels()[static_cast<std::size_t>(y * width + x)] = colorAt(x, y);
        }
    }
    return std::make_shared<Texture>(std::move(image), TextureSampling{.wrap = TextureWrap::Clamp, .mipmaps = false});
}

} // namespace

void ColorPaletteWidget::OnCreate() {
    // Dividing by the width less one makes the end texels exact: x = 0 gives hue 0 and x = 127
    // gives hue 1, which is red again.
    _hueTexture = Gradient(128, 1, [](int x, int) { return Color32(Color::FromHsv(x / 127.0f, 1.0f, 1.0f)); });
    _whiteGradient = Gradient(64, 1, [](int x, int) { return Color32(Color::White.WithAlpha(1.0f - x / 63.0f)); });
    _blackGradient = Gradient(1, 64, [](int, int y) { return Color32(Color::Black.WithAlpha(1.0f - y / 63.0f)); });
    if (hueBackground) {
        hueBackground->SetTexture(_hueTexture);
    }
    if (whiteOverlay) {
        whiteOverlay->SetTexture(_whiteGradient);
    }
    if (blackOverlay) {
        blackOverlay->SetTexture(_blackGradient);
    }
    if (hueSlider) {
        hueSlider->minValue = 0.0f;
        hueSlider->maxValue = 1.0f;
        hueSlider->ValueChanged.Add(this, &ColorPaletteWidget::OnHueChanged);
    }
    RefreshVisuals();
}

void ColorPaletteWidget::OnDestroy() {
    if (hueSlider) {
        hueSlider->ValueChanged.Remove(this);
    }
    _hueTexture.reset();
    _whiteGradient.reset();
    _blackGradient.reset();
}

// Alpha is discarded. The slider is set silently because its ValueChanged leads through
// OnHueChanged to Update, which would raise ColorChanged.
void ColorPaletteWidget::SetColorWithoutNotify(const Color& color) {
    const Vec3 hsv = color.ToHsv();
    _hue = hsv.x;
    _saturation = hsv.y;
    _value = hsv.z;
    if (hueSlider) {
        hueSlider->SetValueSilently(_hue);
    }
    _current = Color::FromHsv(_hue, _saturation, _value).WithAlpha(1.0f);
    RefreshVisuals();
}

void ColorPaletteWidget::OnPointerDown(const CanvasPointer& pointer) {
    Pick(pointer);
}

void ColorPaletteWidget::OnDrag(const CanvasPointer& pointer) {
    Pick(pointer);
}

// Commits the last colour held, even if this press picked nothing. A hue change raises
// ColorChanged only.
void ColorPaletteWidget::OnPointerUp(const CanvasPointer&) {
    ColorCommitted.Invoke(_current);
}

void ColorPaletteWidget::OnHueChanged(float hue) {
    _hue = hue;
    Update();
}

void ColorPaletteWidget::Pick(const CanvasPointer& pointer) {
    const CanvasRect* rect = Object().GetComponent<CanvasRect>();
    if (!rect) {
        return;
    }
    const Rect box = rect->LocalRect();
    // An empty box would make the divisions below divide by zero.
    if (box.width <= 0.0f || box.height <= 0.0f) {
        return;
    }
    const Vec2 local = rect->ScreenToLocal(pointer.position);
    // With box.x = -100 and a width of 200, a local x of 50 gives 0.75; a drag out to 180 gives
    // 1.4 and is held at 1.
    _saturation = std::clamp((local.x - box.x) / box.width, 0.0f, 1.0f);
    _value = std::clamp((local.y - box.y) / box.height, 0.0f, 1.0f);
    Update();
}

void ColorPaletteWidget::Update() {
    _current = Color::FromHsv(_hue, _saturation, _value).WithAlpha(1.0f);
    RefreshVisuals();
    // Raised last, so a listener finds the colour and the visuals already up to date.
    ColorChanged.Invoke(_current);
}

void ColorPaletteWidget::RefreshVisuals() {
    if (svBaseImage) {
        svBaseImage->color = Color::FromHsv(_hue, 1.0f, 1.0f);
    }
    if (previewImage) {
        previewImage->color = _current;
    }
    if (knob) {
        if (const CanvasRect* rect = Object().GetComponent<CanvasRect>()) {
            // The knob is the square's child, hung from whichever anchor the layout gave it: its pivot goes on the
            // picked point all the same.
            const Rect box = rect->LocalRect();
            const Vec2 picked = box.Min() + box.Size() * Vec2(_saturation, _value);
            // The point in the square, as a fraction of it, from which the anchored position is
            // measured. For a box from (-100, -50) sized 200 by 100, saturation 0.75 and value 0.5
            // pick (50, 0): centred anchors give a position of (50, 0), anchors at the minimum
            // corner give (150, 50).
            const Vec2 anchors = knob->AnchorMin() + (knob->AnchorMax() - knob->AnchorMin()) * knob->Pivot();
            knob->SetAnchoredPosition(picked - (box.Min() + box.Size() * anchors));
        }
    }
}

void CustomizationItemButton::OnCreate() {
    Wire(button, this, [this] { Clicked.Invoke(*this); });
}

void CustomizationItemButton::OnDestroy() {
    Unwire({button}, this);
}

void CustomizationItemButton::Setup(int value, std::string_view displayName, bool hasSwatch, const Color& swatchColor,
                                    SpritePtr icon, bool owned, bool selected, int price) {
    _value = value;
    if (hasSwatch) {
        if (swatchImage) {
            swatchImage->Object().SetActive(true);
            swatchImage->color = swatchColor.WithAlpha(1.0f);
        }
        if (iconImage) {
            iconImage->Object().SetActive(false);
        }
        if (label) {
            label->Object().SetActive(false);
        }
    } else {
        if (swatchImage) {
            swatchImage->Object().SetActive(false);
        }
        if (iconImage) {
            iconImage->Object().SetActive(icon != nullptr);
            if (icon) {
                iconImage->sprite = std::move(icon);
            }
        }
        if (label) {
            // The name stands in when no icon is showing. The image is asked, not the pointer,
            // because icon may have been moved from above.
            label->Object().SetActive(!iconImage || !iconImage->Object().IsActive());
            label->SetText(displayName);
        }
    }
    RefreshState(owned, selected, price);
}

// Can run without Setup to update a tile in place. The price is written even for an owned item,
// whose strip is hidden.
void CustomizationItemButton::RefreshState(bool owned, bool selected, int price) {
    if (priceText) {
        priceText->SetText(Format::Grouped(price));
    }
    SetShown(priceStrip, !owned);
    if (selectedFrame) {
        // Read before SetActive so that the punch plays only when the frame appears: refreshes
        // with selected false, true, true punch once.
        const bool wasShown = selectedFrame->IsActive();
        selectedFrame->SetActive(selected);
        if (selected && !wasShown) {
            UIFx::Punch(&selectedFrame->GetTransform(), 0.18f, 0.28f);
        }
    }
}

void FinishOptionButton::OnCreate() {
    Wire(button, this, [this] { Clicked.Invoke(*this); });
}

void FinishOptionButton::OnDestroy() {
    Unwire({button}, this);
}

void FinishOptionButton::Setup(int value, std::string_view displayName, bool selected) {
    _value = value;
    if (label) {
        label->SetText(displayName);
    }
    SetSelected(selected);
}

void FinishOptionButton::SetSelected(bool selected) {
    SetShown(selectedFrame, selected);
}

} // namespace tolvane
