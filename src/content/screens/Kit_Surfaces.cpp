/*
 * Builds the plain surfaces of the kit: text, panels, lists, bars, rings and icons. A Box method
 * adds a named child, gives it components and a default look, and returns a node whose settings
 * the caller can chain and override. Larger pieces are made of smaller ones, mostly on top of
 * Shape, so a change there or in Panel reaches many others. Where a piece has an outer body and an
 * inner part that changes, the node pairs the two: the body is there to be placed, while the arrow
 * reaches the inner label, fill or scroll area.
 */
#include "content/screens/ChipPill.h"
#include "content/screens/Kit.h"

#include "content/screens/Spin.h"
#include "engine/canvas/ClipMask.h"
#include "engine/canvas/LayoutHint.h"
#include "engine/canvas/SizeFitter.h"
#include "shell/loading/LoadingBar.h"

#include <array>

namespace tolvane::kit {

namespace {

struct RoleStyle {
    float size;
    FontWeight weight;
    FontStyle style;
    float letterSpacing;
    Color color;
};

constexpr FontStyle Racing = FontStyle::Italic | FontStyle::UpperCase;

// Text looks a row up by the numeric value of the Role, without a bounds check. The rows must keep
// the order of that enum, and a new role needs its row here: a role of value 4, for instance, gets
// size 22, bold, upper case and muted.
constexpr std::array<RoleStyle, 6> RoleStyles{{
    {104.0f, FontWeight::Black, Racing, 0.0f, theme::Text},
    {54.0f, FontWeight::Black, Racing, 0.01f, theme::Text},
    {36.0f, FontWeight::Bold, FontStyle::None, -0.005f, theme::Text},
    {30.0f, FontWeight::Medium, FontStyle::None, 0.0f, theme::Text},
    {22.0f, FontWeight::Bold, FontStyle::UpperCase, 0.08f, theme::Muted},
    {40.0f, FontWeight::Bold, FontStyle::None, -0.02f, theme::Text},
}};

// Shared by Bar and Ring for the part that is not filled.
constexpr Color TrackColor = Color::White.WithAlpha(0.14f);
constexpr float ThumbLane = 20.0f; // beside a vertical list
constexpr float ListBleed = 10.0f; // lets the frames and the swell of a list's items show inside its mask

// The rect must already hang under a parent, which is dereferenced unchecked. A parent without a
// StackLayout counts as not being a row.
bool IsInRow(const CanvasRect& rect) {
    const Ref<StackLayout> stack = rect.Object().Parent()->GetComponent<StackLayout>();
    return stack && stack->direction == Axis::Horizontal;
}

} // namespace

// An empty box without a picture of its own. It stretches over its parent until the caller places
// it otherwise, as ScrollList does for its lane.
Node<CanvasRect> Box::Group(std::string_view name) const {
    const Node<CanvasRect> group = Child(name);
    group->Stretch();
    return group;
}

Node<StackLayout> Box::Row(std::string_view name, float gap) const {
    return Child(name).AsRow(gap).With<StackLayout>();
}

Node<StackLayout> Box::Column(std::string_view name, float gap) const {
    return Child(name).AsColumn(gap).With<StackLayout>();
}

Node<GridLayout> Box::Grid(std::string_view name, int columns, Vec2 cellSize, float gap) const {
    const Node<GridLayout> grid = Child(name).With<GridLayout>();
    grid->columns = columns;
    grid->cellSize = cellSize;
    grid->spacing = Vec2(gap);
    grid->alignment = Top;
    grid.FitContent();
    return grid;
}

// The glow, in the shadow colour and with a drop, is what casts the panel's shadow. A panel also
// stops the pointer, so purely decorative ones have to undo that, as ScreenTitle does with
// PassThrough.
Node<CanvasImage> Box::Panel(std::string_view name) const {
    const Node<CanvasImage> panel = Shape(name, theme::Panel, theme::PanelRadius);
    panel->catchesPointer = true;
    panel->look.outlineWidth = 1.5f;
    panel->look.outlineColor = theme::Hairline;
    panel->look.glowSize = 22.0f;
    panel->look.glowColor = theme::Shadow;
    panel->look.glowDrop = 0.7f;
    return panel;
}

Node<CanvasImage> Box::Card(std::string_view name) const {
    return Panel(name).AsColumn(theme::Gap, theme::Padding);
}

Node<CanvasImage> Box::Modal(std::string_view name, float width) const {
    // A little above the middle, which keeps a tall card clear of the banner.
    const Node<CanvasImage> card = Panel(name)
                                       .Tint(theme::Sheet)
                                       .Radius(34.0f)
                                       .AsColumn(30.0f)
                                       .Pad({56.0f, 56.0f, 60.0f, 52.0f})
                                       .Width(width)
                                       .At(Center, 0.0f, 40.0f);
    card->look.gradient = LinearGradient{Color::White, {0.66f, 0.66f, 0.68f}};
    card->look.glowSize = 60.0f;
    card.Shape("Accent", theme::Gold, BoxLook::Round).Size(140.0f, 6.0f).At(Top, 0.0f, -2.0f);
    card.TakeOverPop();
    return card;
}

// Nests three boxes: the frame takes part in the outer layout, the viewport inside it masks, and
// the content inside that holds the items and moves.
Node<ScrollArea> Box::ScrollList(std::string_view name, Axis axis, float gap) const {
    const bool isVertical = axis == Axis::Vertical;
    const Node<CanvasImage> frame = Shape(name, Color::Clear);
    // The frame is invisible but still catches the pointer, so a drag can also start in the gaps
    // between items.
    frame->catchesPointer = true;
    frame.With<LayoutHint>()->flexibility = Vec2(1.0f);

    // The mask reaches past the frame across the list, not along it, where items scroll out of sight.
    const Insets bleed =
        isVertical ? Insets{-ListBleed, -ThumbLane, 0.0f, 0.0f} : Insets{0.0f, 0.0f, -ListBleed, -ListBleed};
    // Negative insets push the mask outwards, and the content's padding takes the same amounts
    // back, so the items keep the frame's width. A vertical list in a frame 500 wide has a
    // viewport of 500 + 10 + 20 = 530, less 30 of padding. Change the two together.
    const Node<CanvasRect> viewport = frame.Group("Viewport").Fill(bleed).Masked();
    const Node<StackLayout> content = isVertical ? viewport.Column("Content", gap) : viewport.Row("Content", gap);
    content.Along(isVertical ? Top : Left, 0.0f)
        .Pad({ListBleed, isVertical ? ThumbLane : ListBleed, ListBleed, ListBleed});
    // Fits the content along the scrolling axis only, which lets it outgrow the viewport; across,
    // it keeps the viewport's extent. Both lines mean the same fitter, so With has to hand back a
    // component that is already there.
    content.With<SizeFitter>()->fitsWidth = !isVertical;
    content.With<SizeFitter>()->fitsHeight = isVertical;

    const Node<ScrollArea> list = frame.With<ScrollArea>();
    list->viewport = viewport;
    list->content = content;
    list->horizontal = !isVertical;
    list->vertical = isVertical;
    if (isVertical) {
        // The lane belongs to the viewport and not to the content, or the thumb would scroll away
        // with the items. A horizontal list gets no thumb.
        const Node<CanvasRect> lane = viewport.Group("ThumbLane").Along(Right, 6.0f, 2.0f);
        list->thumb = lane.Shape("Thumb", Color::White.WithAlpha(0.3f), BoxLook::Round).Fill();
    }
    // Pairs the frame with the content, so that the list is placed by its frame while its items
    // belong in the content.
    return {Box(frame.Object(), content.Object()), *list};
}

Node<CanvasRect> Box::Spacer() const {
    return Child("Spacer").Size(0.0f, 0.0f).Grow();
}

Node<CanvasImage> Box::Divider() const {
    const Node<CanvasImage> line = Shape("Divider", theme::Hairline).Size(2.0f, 2.0f);
    // Stretches across the parent's direction: in a row index 1, the height, flexes and the line
    // stands upright; otherwise index 0, the width, does. Shape has attached the line by now, so
    // its parent can be asked.
    line.With<LayoutHint>()->flexibility[IsInRow(line.GetRect()) ? 1 : 0] = 1.0f;
    return line;
}

Node<Label> Box::Text(std::string_view name, std::string_view text, Role role) const {
    const RoleStyle& roleStyle = RoleStyles[static_cast<std::size_t>(role)];
    const Node<Label> label = Child(name).With<Label>();
    label->color = roleStyle.color;
    label->SetText(text);
    // Assigns the whole style, so whatever is not named here falls back to its default. Changes to
    // single fields, such as the wrapping in Paragraph, have to come after this.
    label->EditStyle() = {
        .size = roleStyle.size,
        .weight = roleStyle.weight,
        .style = roleStyle.style,
        .letterSpacing = roleStyle.letterSpacing,
        .overflow = TextOverflow::Shrink,
        .evenDigits = role == Role::Number,
    };
    label.FitContent();
    return role == Role::Display ? label.Shadowed() : label;
}

Node<Label> Box::Paragraph(std::string_view name, std::string_view text) const {
    const Node<Label> label = Text(name, text).Tint(math::Lerp(theme::Muted, theme::Text, 0.45f));
    label->EditStyle().wraps = true;
    label->EditStyle().lineSpacing = 1.15f;
    return label;
}

Node<Label> Box::Chip(std::string_view name, std::string_view text, const Color& color) const {
    // Weighs the channels roughly as the eye does, to choose dark or light text. Pure green gives
    // 0.6 and gets Ink, pure red gives 0.3 and gets the light text. Alpha is not considered, so a
    // faint colour is judged as if it were solid.
    const bool isLight = 0.3f * color.r + 0.6f * color.g + 0.1f * color.b > 0.55f;
    const Node<CanvasImage> pill = Shape(name, color, BoxLook::Round).AsRow(8.0f).Pad(16.0f, 0.0f).Height(40.0f);
    pill.With<LayoutHint>();
    const Node<Label> label = pill.Text("Text", text, Role::Caption).Tint(isLight ? theme::Ink : theme::Text);
    label.With<ChipPill>()->pill = pill;
    return {pill, *label};
}

// The plate starts one button width and one gap in from the margin, and is as tall as that button,
// which leaves room for a back button on its left. The label has the plain name, the plate the one
// with the suffix.
Node<Label> Box::ScreenTitle(std::string_view name, std::string_view text) const {
    constexpr float BackButtonSize = 88.0f;
    const Node<CanvasImage> plate = Panel(fmt::format("{}Plate", name))
                                        .Radius(BoxLook::Round)
                                        .AsRow(0.0f)
                                        .Pad(34.0f, 0.0f)
                                        .Height(BackButtonSize)
                                        .At(TopLeft, theme::Margin + BackButtonSize + theme::Gap, theme::Margin)
                                        .PassThrough();
    return {plate, *plate.Text(name, text, Role::Title)};
}

Node<CanvasImage> Box::Icon(std::string_view name, std::string_view icon, float size) const {
    const Node<CanvasImage> image = Shape(name, theme::Text).Size(size, size);
    image->sprite = Sprite::Icon(icon);
    return image;
}

Node<CanvasImage> Box::Shape(std::string_view name, const Color& color, float cornerRadius) const {
    const Node<CanvasImage> image = Child(name).With<CanvasImage>();
    image->color = color;
    image->look.cornerRadius = cornerRadius;
    return image;
}

Node<CanvasImage> Box::Disc(std::string_view name, const Color& color, float diameter) const {
    return Shape(name, color, BoxLook::Round).Size(diameter, diameter);
}

Node<CanvasImage> Box::Picture(std::string_view name, std::shared_ptr<Texture> texture) const {
    // White leaves the colours of the texture as they are.
    const Node<CanvasImage> image = Shape(name, Color::White);
    image->SetTexture(std::move(texture));
    return image;
}

// All measures follow from the size, so the coin looks alike at any scale: at 100 the outline is
// 3.5, the face 74 and the star 60.
Node<CanvasImage> Box::Coin(float size) const {
    const Node<CanvasImage> coin = Disc("Coin", Color::White, size);
    coin->look.gradient = LinearGradient{Color::Hex(0xFFE98A), Color::Hex(0xE08E00)};
    coin->look.outlineWidth = size * 0.035f;
    coin->look.outlineColor = Color::Hex(0x7A4A00, 0.55f);
    // Runs from dark to light, against the rim's light to dark, which makes the face look sunken.
    coin.Disc("Face", Color::White, size * 0.74f)->look.gradient = LinearGradient{Color::Hex(0xE39400), theme::Gold};
    coin.Icon("Stamp", "star", size * 0.6f).Tint(Color::Hex(0xFFF6C9));
    return coin;
}

Node<Label> Box::GoldPill(std::string_view name) const {
    const Node<CanvasImage> pill =
        Panel(name).Radius(BoxLook::Round).AsRow(14.0f).Pad({12.0f, 30.0f, 0.0f, 0.0f}).Height(76.0f);
    pill.Coin(52.0f);
    return {pill, *pill.Text("Amount", "0", Role::Number).FontSize(36.0f).Tint(theme::Gold)};
}

Node<CanvasImage> Box::Bar(std::string_view name, const Color& color, float height) const {
    const Node<CanvasImage> track = Shape(name, TrackColor, BoxLook::Round).Height(height);
    // The length for use outside a layout; inside one, the flexibility below lets the bar take the
    // spare width.
    track.GetRect().SetLength(Axis::Horizontal, 320.0f);
    track.With<LayoutHint>()->flexibility.x = 1.0f;
    const Node<CanvasImage> fill = track.Shape("Fill", color, BoxLook::Round).Fill();
    fill->type = ImageType::Filled;
    fill->look.gradient = LinearGradient{{0.86f, 0.8f, 0.8f}, Color::White, {1.0f, 0.0f}};
    return {track, *fill};
}

Node<LoadingBar> Box::ProgressBar(std::string_view name, const Color& trackColor, float height, float glow) const {
    const Node<CanvasImage> track = Shape(name, trackColor, BoxLook::Round).Height(height);
    const Node<CanvasImage> fill =
        track.Shape("fill", theme::Gold, BoxLook::Round).Size(0.0f, height).At(Left, 0.0f, 0.0f);
    fill->look.glowSize = glow;
    fill->look.glowColor = theme::Gold.WithAlpha(0.35f);
    const Node<LoadingBar> bar = track.With<LoadingBar>();
    bar->fillParentRectTransform = track;
    bar->fillRectTransform = fill;
    return bar;
}

Node<CanvasImage> Box::Ring(std::string_view name, float diameter, float thickness, const Color& color,
                            float arc) const {
    const Node<CanvasImage> track = Disc(name, TrackColor, diameter);
    const Node<CanvasImage> fill = track.Shape("Fill", color, BoxLook::Round).Fill();
    for (const Node<CanvasImage>& ring : {track, fill}) {
        ring->look.ringWidth = thickness;
        ring->type = ImageType::Filled;
        // Track and fill get the same settings so that they cover each other exactly. An arc short
        // of the full circle leaves its gap centred on the origin: 270 degrees start at 45 and
        // leave 45 on either side. A full circle starts at 0 and uses the other origin.
        ring->fill = {.method = FillMethod::Radial,
                      .origin = arc < 360.0f ? 0 : 2,
                      .arcStart = (360.0f - arc) / 2.0f,
                      .arc = arc};
    }
    return {track, *fill};
}

Node<CanvasImage> Box::Spinner(std::string_view name, float diameter) const {
    const Node<CanvasImage> spinner = Ring(name, diameter, diameter / 10.0f);
    spinner->SetFillAmount(0.3f);
    // Ring returns its fill as the component, so the fill alone turns and the track behind it
    // stands still.
    spinner->Object().AddComponent<Spin>();
    return spinner;
}

Node<CanvasImage> Box::Backdrop(std::string_view name) const {
    // Reaches 2 past the parent on each side, so that no thin line shows at the rim.
    const Node<CanvasImage> backdrop = Shape(name, Color::White).Fill(-2.0f);
    backdrop->look.gradient = LinearGradient{Color::Hex(0x1C2538), theme::Night};
    backdrop->catchesPointer = true;
    return backdrop;
}

Node<CanvasImage> Box::Scrim(Vec2 edge, float depth, float darkness) const {
    const Node<CanvasImage> scrim = Shape("Scrim", theme::Night.WithAlpha(darkness)).Along(edge, depth, -2.0f);
    // The gradient's direction is taken from the edge towards the middle, so one method serves
    // whichever edge the caller passes.
    scrim->look.gradient = LinearGradient{Color::White, Color::White.WithAlpha(0.0f), (Center - edge) * 2.0f};
    return scrim;
}

Node<CanvasImage> Box::TouchArea(std::string_view name) const {
    // The clear image is there only to give the pointer something to hit.
    const Node<CanvasImage> area = Group(name).With<CanvasImage>().Tint(Color::Clear);
    area->catchesPointer = true;
    return area;
}

} // namespace tolvane::kit
