/*
 * Builds the controls, from buttons to a text field, out of the kit's own shapes, icons and texts.
 * Captioned buttons, round ones and tiles pass through `MakeButton`, which paints a shape in its
 * tone and wires the press and the click sound. `SetKey` then adds a shortcut and perhaps a badge.
 * `Redress` finds the parts of a finished button by their object names, such as "Icon" and
 * "KeyBadge", so those names must stay the same in both places.
 */
#include "content/screens/Kit.h"

#include "content/screens/SwitchKnob.h"
#include "content/sounds/Sounds.h"
#include "engine/canvas/FadeGroup.h"
#include "engine/canvas/LayoutHint.h"
#include "engine/canvas/Sprite.h"
#include "engine/core/Provider.h"
#include "gameplay/hud/ButtonSFXPlayer.h"
#include "services/device/Device.h"
#include "ui/widgets/KeyBadge.h"

#include <array>

namespace tolvane::kit {

namespace {

struct ToneStyle {
    Color face;
    Color foot; // multiplies the face towards the bottom
    Color content;
    Color rim;
    Color glow;
};

constexpr Color BrightRim = Color::White.WithAlpha(0.35f);

// One row for each `Tone`, in the order of the enum, since `StyleOf` uses the tone's value as the
// index. A new tone needs a row at the same position.
constexpr std::array<ToneStyle, 5> ToneStyles{{
    {theme::Gold, {0.97f, 0.82f, 0.5f}, theme::Ink, BrightRim, theme::Gold.WithAlpha(0.3f)},
    {theme::Raised, {0.8f, 0.8f, 0.82f}, theme::Text, theme::Hairline, theme::Shadow},
    {theme::Panel, {0.8f, 0.8f, 0.82f}, theme::Text, Color::White.WithAlpha(0.2f), theme::Shadow},
    {theme::Green, {0.6f, 0.8f, 0.8f}, Color::Hex(0x06210F), BrightRim, theme::Green.WithAlpha(0.25f)},
    {theme::Red, {0.82f, 0.65f, 0.7f}, theme::Text, Color::White.WithAlpha(0.22f), theme::Shadow},
}};

const ToneStyle& StyleOf(Tone tone) {
    return ToneStyles[static_cast<std::size_t>(tone)];
}

// Sets colours only, so `Redress` can repaint a button without touching its widths and sizes. The
// gradient starts at white, which leaves the face colour as it is at one end, and multiplies it by
// `foot` at the other.
void PaintFace(CanvasImage& face, Tone tone) {
    const ToneStyle& style = StyleOf(tone);
    face.color = style.face;
    face.look.gradient = LinearGradient{Color::White, style.foot};
    face.look.outlineColor = style.rim;
    face.look.glowColor = style.glow;
}

const char* ClickOf(Tone tone) {
    return tone == Tone::Primary ? sounds::ButtonConfirm : sounds::ButtonClick;
}

// The button lands on the same object as the face, so callers can go on sizing it. `RoundButton`
// and `Tile` replace the scales set here.
Node<EnhancedButton> MakeButton(const Node<CanvasImage>& face, Tone tone) {
    PaintFace(*face, tone);
    face->catchesPointer = true;
    face->look.outlineWidth = 1.5f;
    face->look.glowSize = 18.0f;
    face->look.glowDrop = 0.8f;

    const Node<EnhancedButton> button = face.With<EnhancedButton>();
    face.With<ButtonSFXPlayer>()->sfxName = ClickOf(tone);
    button->targetGraphic = face;
    button->highlightedLook.scale = 1.025f;
    button->pressedLook.scale = 0.96f;
    return button;
}

// Only the badge uses the short form; the shortcut keeps the full name. The result may point into
// `key`, so it must not outlive it.
std::string_view BadgeText(std::string_view key) {
    return key == "Escape" ? "Esc" : key == "Return" ? "Enter" : key;
}

bool HasKeyboard() {
    const Device* device = Provider<Device>::Find();
    return !device || !device->IsMobile();
}

} // namespace

Node<EnhancedButton> Box::Dimmer(std::string_view name, float darkness) const {
    // The negative inset reaches 400 units past the parent on every side, which leaves cover to
    // spare if the parent shrinks or shifts.
    const Node<EnhancedButton> dimmer =
        TouchArea(name).Fill(-400.0f).Tint(theme::Night.WithAlpha(darkness)).With<EnhancedButton>();
    dimmer->disabledLook = {};
    return dimmer;
}

Node<EnhancedButton> Box::TextButton(std::string_view name, Tone tone, std::string_view caption,
                                     std::string_view icon) const {
    // `AsRow` comes first because `Pad` needs a group to act on. It also fits the button to its
    // content, and `Height` then fixes the height, so only the width follows the caption.
    const Node<EnhancedButton> button = MakeButton(Shape(name, Color::White, theme::ControlRadius), tone)
                                            .AsRow(14.0f)
                                            .Pad(36.0f, 0.0f)
                                            .Height(theme::ControlHeight);
    if (!icon.empty()) {
        button.Icon("Icon", icon, 40.0f).Tint(StyleOf(tone).content);
    }
    if (!caption.empty()) {
        TextStyle& style = button.Text("Caption", caption, Role::Heading).Tint(StyleOf(tone).content)->EditStyle();
        style.size = 30.0f;
        style.style = FontStyle::UpperCase;
        style.letterSpacing = 0.035f;
    }
    return button;
}

Node<EnhancedButton> Box::PrimaryButton(std::string_view name, std::string_view caption, std::string_view icon) const {
    return TextButton(name, Tone::Primary, caption, icon);
}

Node<EnhancedButton> Box::SecondaryButton(std::string_view name, std::string_view caption,
                                          std::string_view icon) const {
    return TextButton(name, Tone::Secondary, caption, icon);
}

Node<EnhancedButton> Box::RoundButton(std::string_view name, std::string_view icon, float diameter, Tone tone) const {
    const Node<EnhancedButton> button = MakeButton(Disc(name, Color::White, diameter), tone);
    button->highlightedLook.scale = 1.06f;
    button->pressedLook.scale = 0.92f;
    button.Icon("Icon", icon, diameter * 0.52f).Tint(StyleOf(tone).content);
    return button;
}

Node<EnhancedButton> Box::Tile(std::string_view name, Tone tone) const {
    const Node<EnhancedButton> tile = MakeButton(Shape(name, Color::White, theme::ControlRadius), tone);
    // Set on the rectangle alone, without a `LayoutHint`, so it is just a starting size: a later
    // `AsRow` may still fit the tile to its content.
    tile.GetRect().SetSizeDelta(Vec2(160.0f));
    tile.With<CanvasImage>()->look.glowSize = 0.0f;
    tile->highlightedLook.scale = 1.0f;
    tile->pressedLook.scale = 0.98f;
    return tile;
}

Node<EnhancedButton> Box::CloseButton(std::string_view name) const {
    return RoundButton(name, "close", 72.0f, Tone::Secondary)
        .At(TopRight, -theme::CloseOverhang, -theme::CloseOverhang)
        .Key("Escape");
}

Node<EnhancedButton> Box::BackButton(std::string_view name) const {
    return RoundButton(name, "arrow-left").At(TopLeft).Key("Escape");
}

Node<CanvasImage> Box::Highlight(std::string_view name) const {
    constexpr float Clearance = 3.0f;
    // The frame lies 3 outside the parent and its radius is 3 larger, so the curves run parallel:
    // a radius of 20 gives 23. A later change of the parent's radius is not followed.
    const Ref<CanvasImage> framed = _inside->GetComponent<CanvasImage>();
    const float radius = framed ? framed->look.cornerRadius : theme::ControlRadius;
    const Node<CanvasImage> frame = Shape(name, theme::Gold, radius + Clearance).Fill(-Clearance);
    frame->look.ringWidth = 4.5f;
    return frame;
}

Node<Slider> Box::SliderBar(std::string_view name, float min, float max) const {
    constexpr float KnobSize = 40.0f;
    constexpr float Height = 60.0f;
    constexpr float AroundTrack = 24.0f;
    // `Height` must come first: the touch area starts out filling its parent, and fixing a length
    // ends that. The width of 420 is only a start, since the flexibility lets a row stretch it,
    // which `Width` would have switched off.
    const Node<CanvasImage> area = TouchArea(name).Height(Height);
    area.GetRect().SetLength(Axis::Horizontal, 420.0f);
    area.With<LayoutHint>()->flexibility.x = 1.0f;
    // Half a knob is left free at each end, so a knob centred on either end of the track stays
    // inside the area. From the height of 60, 24 above and below leave a track 12 thick.
    const Node<CanvasImage> track = area.Shape("Track", Color::White.WithAlpha(0.16f), BoxLook::Round)
                                        .Fill({KnobSize / 2.0f, KnobSize / 2.0f, AroundTrack, AroundTrack});

    const Node<Slider> slider = area.With<Slider>();
    slider->minValue = min;
    slider->maxValue = max;
    slider->fillRect = track.Shape("Fill", theme::Gold, BoxLook::Round).Fill();
    const Node<CanvasImage> knob = track.Disc("Knob", Color::Hex(0xE9EDF5), KnobSize);
    knob->look.glowSize = 12.0f;
    knob->look.glowColor = theme::Shadow;
    slider->handleRect = knob;
    slider->targetGraphic = knob;
    slider->highlightedLook.light = 1.0f;
    slider->SetValueSilently(min);
    return slider;
}

Node<Toggle> Box::Switch(std::string_view name) const {
    const Node<CanvasImage> track = Shape(name, theme::Raised, BoxLook::Round).Size(104.0f, 56.0f);
    track->catchesPointer = true;
    track->look.outlineWidth = 1.5f;
    track->look.outlineColor = theme::Hairline;
    const Node<CanvasImage> knob = track.Disc("Knob", Color::White, 44.0f);
    knob->look.glowSize = 8.0f;
    knob->look.glowColor = theme::Shadow;

    const Node<Toggle> toggle = track.With<Toggle>();
    toggle->targetGraphic = track;
    SwitchKnob& slide = *knob.With<SwitchKnob>();
    slide.toggle = toggle;
    slide.track = track;
    // A knob 24 off the centre keeps 104 / 2 - 24 - 44 / 2 = 6 from the end, the same gap as above
    // and below it.
    slide.travel = 24.0f;
    return toggle;
}

Node<TextField> Box::Field(std::string_view name, std::string_view placeholder) const {
    const Node<CanvasImage> well = Shape(name, theme::Sunken, theme::ControlRadius).Height(theme::ControlHeight);
    well.GetRect().SetLength(Axis::Horizontal, 520.0f);
    well.With<LayoutHint>()->flexibility.x = 1.0f;
    well->catchesPointer = true;
    well->look.outlineWidth = 1.5f;
    well->look.outlineColor = Color::White.WithAlpha(0.35f);

    const Node<CanvasRect> window = well.Group("Window").Fill({26.0f, 26.0f, 0.0f, 0.0f}).Masked();
    const Node<TextField> field = well.With<TextField>();
    field->placeholder = window.Text("Placeholder", placeholder)
                             .Fill({6.0f, 0.0f, 0.0f, 0.0f})
                             .Align(Left)
                             .Tint(theme::Muted.WithAlpha(0.7f));
    const Node<Label> line = window.Text("Text", "").Fill().Align(Left).FontSize(32.0f);
    // A long line keeps its size and runs on, and the masked window cuts it off.
    line->EditStyle().overflow = TextOverflow::Spill;
    field->label = line;
    // The selection and the caret are children of the line, pinned to its left end, so they move
    // with it and their x counts from there. The selection starts with no width.
    field->selection =
        line.Shape("Selection", theme::Gold.WithAlpha(0.35f), 4.0f).Size(0.0f, 44.0f).At(Left, 0.0f, 0.0f);
    field->caret = line.Shape("Caret", theme::Gold).Size(3.0f, 40.0f).At(Left, 0.0f, 0.0f);
    // `Highlight` would stand 3 outside the well; `Fill` and `Radius` bring it back flush with the
    // edge.
    const Node<CanvasImage> ring = well.Highlight("FocusRing").Fill().Radius(theme::ControlRadius);
    ring->look.ringWidth = 3.0f;
    field->focusRing = ring;
    field->targetGraphic = well;
    field->pressedLook = field->highlightedLook;
    return field;
}

Node<StackLayout> Box::Setting(std::string_view caption, std::string_view icon) const {
    const Node<StackLayout> row = Row(caption).Align(Left);
    row.Icon("Icon", icon, 40.0f).Tint(theme::Muted);
    row.Text("Caption", caption).Width(220.0f).Align(Left);
    return row;
}

void Box::SetKey(std::string_view key) const {
    With<EnhancedButton>()->SetShortcutKey(std::string(key));
    if (key == "Escape") {
        With<ButtonSFXPlayer>()->sfxName = sounds::ButtonBack;
    }
    // The shortcut is set by now and needs no badge, so only the drawing is skipped.
    if (!HasKeyboard()) {
        return;
    }
    const Node<CanvasImage> badge = Shape("KeyBadge", Color::Hex(0xE9EDF5), 7.0f).AsRow().Pad(9.0f, 0.0f).Height(27.0f);
    badge->look.glowSize = 6.0f;
    badge->look.glowColor = theme::Shadow;
    const Node<KeyBadge> shown = badge.With<KeyBadge>();
    shown->button = With<EnhancedButton>();
    shown->fade = badge.With<FadeGroup>();
    badge.Text("Key", BadgeText(key), Role::Caption).FontSize(16.0f).Tint(theme::Night)->EditStyle().letterSpacing =
        0.02f;
    // `At` takes the badge out of the button's row. On a captioned button it sits 16 in from the
    // right and, being 27 high, reaches 13 above the top edge and 14 below it. On others it lies
    // across the bottom edge, 16 below and 11 within.
    if (_object->GetComponent<StackLayout>()) {
        badge.At(TopRight, 16.0f, -13.0f);
    } else {
        badge.At(Bottom, 0.0f, -16.0f);
    }
}

void Redress(const Node<EnhancedButton>& button, Tone tone, std::string_view key, std::string_view icon) {
    PaintFace(*button.With<CanvasImage>(), tone);
    const Color content = StyleOf(tone).content;
    if (SceneObject* symbol = button.Object().Find("Icon")) {
        CanvasImage& image = *symbol->GetComponent<CanvasImage>();
        // An empty icon also deactivates the object, so that the row closes up; a later call with
        // an icon switches it back on.
        image.sprite = icon.empty() ? nullptr : Sprite::Icon(icon);
        image.color = content;
        symbol->SetActive(!icon.empty());
    }
    if (SceneObject* caption = button.Object().Find("Caption")) {
        caption->GetComponent<Label>()->color = content;
    }
    button->SetShortcutKey(std::string(key));
    button.With<ButtonSFXPlayer>()->sfxName = key == "Escape" ? sounds::ButtonBack : ClickOf(tone);
    // A badge exists only if `SetKey` found a keyboard, so it may well be missing.
    if (SceneObject* badge = button.Object().Find("KeyBadge"); badge && !key.empty()) {
        badge->Find("Key")->GetComponent<Label>()->SetText(BadgeText(key));
    }
}

} // namespace tolvane::kit
