#pragma once

#include "engine/canvas/CanvasPointer.h"
#include "engine/canvas/Sprite.h"
#include "engine/core/Event.h"
#include "engine/core/Transient.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"

#include <string_view>

namespace tolvane {

class CanvasImage;
class CanvasRect;
class EnhancedButton;
class Label;
class SceneObject;
class Slider;
class Texture;

/// A hue, saturation and value picker: its own rectangle is the saturation-value square, over which the player presses
/// and drags; the hue comes from a separate slider. It draws its gradients from textures it makes itself.
class ColorPaletteWidget final : public Component, public IPressHandler, public IDragHandler {
public:
    Ref<CanvasImage> svBaseImage;  // tinted with the pure hue
    Ref<CanvasImage> whiteOverlay; // white to clear, left to right
    Ref<CanvasImage> blackOverlay; // black to clear, bottom to top
    Ref<CanvasRect> knob;
    Ref<Slider> hueSlider;
    Ref<CanvasImage> hueBackground; // the rainbow behind the slider
    Ref<CanvasImage> previewImage;

    /// Every change that the player makes.
    Event<Color> ColorChanged;
    /// The pointer let go.
    Event<Color> ColorCommitted;

    const Color& Current() const { return _current; }
    /// Shows the colour, opaque, and tells nobody.
    void SetColorWithoutNotify(const Color& color);

    void OnPointerDown(const CanvasPointer& pointer) override;
    void OnDrag(const CanvasPointer& pointer) override;
    void OnPointerUp(const CanvasPointer& pointer) override;
    void OnHueChanged(float hue);

private:
    void OnCreate() override;
    void OnDestroy() override;

    void Pick(const CanvasPointer& pointer);
    void Update();
    void RefreshVisuals();

    Color _current = Color::White;
    float _hue = 0.0f;
    float _saturation = 1.0f;
    float _value = 1.0f;
    Transient<std::shared_ptr<Texture>> _hueTexture;
    Transient<std::shared_ptr<Texture>> _whiteGradient;
    Transient<std::shared_ptr<Texture>> _blackGradient;
};

/// One entry of the customization strip: a swatch, an icon or a name, a price tag while it is not owned, and a frame
/// while it is the chosen one.
class CustomizationItemButton final : public Component {
public:
    Ref<EnhancedButton> button;
    Ref<CanvasImage> swatchImage;
    Ref<CanvasImage> iconImage;
    Ref<Label> label;
    Ref<SceneObject> priceStrip;
    Ref<Label> priceText;
    Ref<SceneObject> selectedFrame;

    Event<CustomizationItemButton&> Clicked;

    int Value() const { return _value; }
    void Setup(int value, std::string_view displayName, bool hasSwatch, const Color& swatchColor, SpritePtr icon,
               bool owned, bool selected, int price);
    void RefreshState(bool owned, bool selected, int price);

private:
    void OnCreate() override;
    void OnDestroy() override;

    int _value = 0;
};

/// One body-finish tab.
class FinishOptionButton final : public Component {
public:
    Ref<EnhancedButton> button;
    Ref<Label> label;
    Ref<SceneObject> selectedFrame;

    Event<FinishOptionButton&> Clicked;

    int Value() const { return _value; }
    void Setup(int value, std::string_view displayName, bool selected);
    void SetSelected(bool selected);

private:
    void OnCreate() override;
    void OnDestroy() override;

    int _value = 0;
};

} // namespace tolvane
