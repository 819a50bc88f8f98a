#pragma once

#include "content/screens/Theme.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasImage.h"
#include "engine/canvas/FadeGroup.h"
#include "engine/canvas/GridLayout.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/ScrollArea.h"
#include "engine/canvas/Slider.h"
#include "engine/canvas/StackLayout.h"
#include "engine/canvas/TextField.h"
#include "engine/canvas/Toggle.h"
#include "engine/scene/SceneObject.h"
#include "ui/navigation/PopupBase.h"
#include "ui/widgets/EnhancedButton.h"

#include <string_view>
#include <type_traits>

namespace tolvane {
class LoadingBar;
} // namespace tolvane

/// The builders that every screen is made with. A builder is called on the parent, takes the new object's name (that of
/// the field that will hold it), and returns a `Node`, which is placed by chained calls and then assigned to the field:
///
///     auto view = ui.View<PauseScreen>("PauseScreen", Transition::Pop);
///     view.Dimmer();
///     auto card = view.Modal("card", 640);
///     view->titleText = card.Text("titleText", "Paused", Role::Title);
///     view->resumeButton = card.PrimaryButton("resumeButton", "Resume", "play").Key("Escape");
///     view->goldText = view.GoldPill("goldText").At(TopRight);
///
/// Texts, buttons, rows, columns and cards size themselves to what they hold, and a text that is given too little room
/// shrinks. In a row, column or grid the group places its children; elsewhere they are centred until told otherwise.
/// Build in a scene or a template, or under an inactive object, so that components are created after their wiring.
/// Icons go by their names in Material Design Icons 1.6. Keep `theme::BannerWidth` x `BannerHeight` free.
namespace tolvane::kit {

inline constexpr Vec2 TopLeft{0.0f, 1.0f}, Top{0.5f, 1.0f}, TopRight{1.0f, 1.0f};
inline constexpr Vec2 Left{0.0f, 0.5f}, Center{0.5f, 0.5f}, Right{1.0f, 0.5f};
inline constexpr Vec2 BottomLeft{0.0f, 0.0f}, Bottom{0.5f, 0.0f}, BottomRight{1.0f, 0.0f};

/// What a text is for, which settles its size, weight and colour.
enum class Role {
    Display, ///< 104, heavy italic capitals with a shadow: a countdown, a result
    Title,   ///< 54, heavy italic capitals: the name of a screen or a card
    Heading, ///< 36, bold
    Body,    ///< 30
    Caption, ///< 22, muted capitals: what a value is
    Number,  ///< 40, bold, with digits of one width
};

enum class Tone {
    Primary,   ///< gold: the main action, one to a screen
    Secondary, ///< slate
    Glass,     ///< dark and translucent, for over the road or the garage
    Reward,    ///< green: an ad that pays
    Danger,
};

/// How a view comes and goes, on unscaled time.
enum class Transition {
    None, ///< at once, or animated by the view's own code
    Fade,
    Pop,  ///< fades, while its `Modal` swells into place
    Drop, ///< fades, while the content slides in from above
    Rise, ///< the same from below
};

template <class T>
class Node;

/// An object on a canvas, as the parent of more. It is a cheap handle; pass it by value.
class Box {
public:
    explicit Box(SceneObject& object) : Box(object, object) {}

    SceneObject& Object() const { return *_object; }
    CanvasRect& GetRect() const;
    /// Where children go: the object itself, or the content of a view or a scroll list.
    Node<CanvasRect> Inside() const;
    /// The object's component of that class, which is added if there is none.
    template <class C>
    Node<C> With() const;

    // Containers

    /// An empty rectangle that fills its parent until it is sized or placed.
    Node<CanvasRect> Group(std::string_view name) const;
    Node<StackLayout> Row(std::string_view name, float gap = theme::Gap) const;
    /// Its children are as wide as it is, until it is given an `Align`, but for those given a width.
    Node<StackLayout> Column(std::string_view name, float gap = theme::Gap) const;
    Node<GridLayout> Grid(std::string_view name, int columns, Vec2 cellSize, float gap = theme::Gap) const;
    /// A dark rounded surface that catches pointers. Give it a size, or make it `AsRow` or `AsColumn`.
    Node<CanvasImage> Panel(std::string_view name) const;
    /// A panel that is a padded column.
    Node<CanvasImage> Card(std::string_view name) const;
    /// The centred card of a popup, as tall as what it holds. Put a `Dimmer` before it.
    Node<CanvasImage> Modal(std::string_view name, float width = 760.0f) const;
    /// A masked list whose children form a column or a row. Give it a size; it takes the spare room of a group.
    Node<ScrollArea> ScrollList(std::string_view name, Axis axis = Axis::Vertical, float gap = 14.0f) const;
    /// Takes up the spare room of a row or column.
    Node<CanvasRect> Spacer() const;
    /// A hairline across a column, or down a row.
    Node<CanvasImage> Divider() const;

    // Texts and pictures

    Node<Label> Text(std::string_view name, std::string_view text, Role role = Role::Body) const;
    /// Body text that wraps at its width.
    Node<Label> Paragraph(std::string_view name, std::string_view text) const;
    /// A short text on a small pill: "NEW", "x4", "3/8". The node's component is the text; `Tint` colours the pill.
    Node<Label> Chip(std::string_view name, std::string_view text, const Color& color = theme::Raised) const;
    /// A screen's title at the top left, beside its `BackButton`, on a dark pill that keeps it readable over whatever
    /// the camera shows behind it.
    Node<Label> ScreenTitle(std::string_view name, std::string_view text) const;
    Node<CanvasImage> Icon(std::string_view name, std::string_view icon, float size = 44.0f) const;
    /// A plain box, 100 square until it is sized.
    Node<CanvasImage> Shape(std::string_view name, const Color& color, float cornerRadius = 0.0f) const;
    Node<CanvasImage> Disc(std::string_view name, const Color& color, float diameter) const;
    Node<CanvasImage> Picture(std::string_view name, std::shared_ptr<Texture> texture) const;
    Node<CanvasImage> Coin(float size = 44.0f) const;
    /// A coin and an amount on a dark pill. The node's component is the amount.
    Node<Label> GoldPill(std::string_view name) const;
    /// A track with a filled image in it, which is the node's component. Full until `SetFillAmount`.
    Node<CanvasImage> Bar(std::string_view name, const Color& color = theme::Gold, float height = 16.0f) const;
    /// A track whose glowing gold fill the node's component eases from the left. Give the track its width.
    Node<LoadingBar> ProgressBar(std::string_view name, const Color& trackColor, float height, float glow) const;
    /// The same as a ring that fills clockwise from the top. An arc below 360 makes a dial that is open at the bottom.
    Node<CanvasImage> Ring(std::string_view name, float diameter, float thickness, const Color& color = theme::Gold,
                           float arc = 360.0f) const;

    /// A turning arc that says "wait".
    Node<CanvasImage> Spinner(std::string_view name, float diameter = 64.0f) const;

    // Backgrounds

    /// Darkens all behind it and takes its clicks.
    Node<EnhancedButton> Dimmer(std::string_view name = "dimButton", float darkness = 0.66f) const;
    /// Hides all behind it, and takes its pointers.
    Node<CanvasImage> Backdrop(std::string_view name = "Backdrop") const;
    /// Darkens one edge of the parent (`Top`, `Bottom`, `Left` or `Right`), so that texts there can be read.
    Node<CanvasImage> Scrim(Vec2 edge, float depth = 240.0f, float darkness = 0.6f) const;
    /// Invisible, fills the parent and catches pointers: for drag areas and blockers.
    Node<CanvasImage> TouchArea(std::string_view name) const;

    // Controls. Every button has a `ButtonSFXPlayer` with a click that suits it.

    /// A row of an icon and a caption, either of which may be empty. More can be added to it, such as a coin and a
    /// price.
    Node<EnhancedButton> TextButton(std::string_view name, Tone tone, std::string_view caption,
                                    std::string_view icon = {}) const;
    Node<EnhancedButton> PrimaryButton(std::string_view name, std::string_view caption,
                                       std::string_view icon = {}) const;
    Node<EnhancedButton> SecondaryButton(std::string_view name, std::string_view caption,
                                         std::string_view icon = {}) const;
    Node<EnhancedButton> RoundButton(std::string_view name, std::string_view icon, float diameter = 88.0f,
                                     Tone tone = Tone::Glass) const;
    /// An empty button, 160 square until it is sized: a swatch, a tab, a row of a list.
    Node<EnhancedButton> Tile(std::string_view name, Tone tone = Tone::Secondary) const;
    /// A cross in the top right corner of a modal, which Escape presses.
    Node<EnhancedButton> CloseButton(std::string_view name = "closeButton") const;
    /// An arrow in the top left corner of a screen, which Escape presses.
    Node<EnhancedButton> BackButton(std::string_view name = "backButton") const;
    /// A gold frame around its parent, to be switched on while that is the chosen one.
    Node<CanvasImage> Highlight(std::string_view name) const;
    Node<Slider> SliderBar(std::string_view name, float min = 0.0f, float max = 1.0f) const;
    Node<Toggle> Switch(std::string_view name) const;
    Node<TextField> Field(std::string_view name, std::string_view placeholder = {}) const;
    /// A row that begins with an icon and a caption; add the control that they name.
    Node<StackLayout> Setting(std::string_view caption, std::string_view icon) const;

    // Views

    /// A screen, overlay or popup that fills the canvas, with its content, group and animations wired, and listed with
    /// the manager. Call it on what `MakeUi` returns (`Views.h`). A popup stands over the ad views, which its dimmer
    /// darkens with the rest of the game.
    template <class V>
    Node<V> View(std::string_view name, Transition transition = Transition::Fade) const;

    // Parts of what the builders above have made

    /// The first text in this object.
    Node<Label> Caption() const;
    /// The first icon in this object.
    Node<CanvasImage> Symbol() const;

protected:
    Box(SceneObject& object, SceneObject& inside) : _object(&object), _inside(&inside) {}

    /// What the chained calls of `Node` do.
    void Place(Vec2 anchor, Vec2 margin) const;
    void Stretch(const Insets& insets) const;
    void StretchAlong(Vec2 edge, float depth, float margin) const;
    void FixLength(Axis axis, float length) const;
    void SetMinimum(Axis axis, float length) const;
    void SetFlexibility(float share) const;
    void MakeStack(Axis direction, float gap, float padding) const;
    void SetPadding(const Insets& padding) const;
    void SetAlignment(Vec2 alignment) const;
    void SetRadius(float radius) const;
    void SetMask() const;
    void SetKey(std::string_view key) const;
    void SetSortOrder(int order) const;
    void SetFontSize(float size) const;
    void SetTextShadow() const;
    Visual& Face() const;

private:
    template <class>
    friend class Node;

    Node<CanvasRect> Child(std::string_view name) const;
    void LeaveLayout() const;
    /// Fits the sides that have been neither sized nor stretched.
    void FitContent() const;
    /// Has the Pop of the view above scale this object instead of all the content.
    void TakeOverPop() const;
    /// Makes the view's content and returns it.
    SceneObject& WireView(Component& view, Transition transition) const;

    SceneObject* _object;
    SceneObject* _inside;
};

/// A `Box` and its main component, which `->` reaches. It converts to a `Ref` to that component, to the `SceneObject`,
/// to its `Transform`, or to any other component of the object, which is added if need be (`Ref<FadeGroup>`).
template <class T>
class Node : public Box {
public:
    Node(const Box& box, T& component) : Box(box), _component(&component) {}

    T* operator->() const { return _component; }
    T& operator*() const { return *_component; }

    template <class U>
    operator Ref<U>() const {
        if constexpr (std::is_base_of_v<U, T>) {
            return Ref<U>(_component);
        } else if constexpr (std::is_same_v<U, SceneObject>) {
            return Ref<U>(&Object());
        } else if constexpr (std::is_same_v<U, Transform>) {
            return Ref<U>(&Object().GetTransform());
        } else if constexpr (std::is_same_v<U, Visual>) {
            return Ref<U>(&Face());
        } else {
            return Ref<U>(&*With<U>());
        }
    }

    // Placing. `At`, `Fill` and `Along` also take a child out of its parent's row or column.

    /// Puts that point of the node on the same point of the parent, `theme::Margin` in from the edges that it touches.
    Node At(Vec2 anchor) const {
        return At(anchor, anchor.x == 0.5f ? 0.0f : theme::Margin, anchor.y == 0.5f ? 0.0f : theme::Margin);
    }
    /// The offsets count inwards from an edge, and right and up from the centre.
    Node At(Vec2 anchor, float x, float y) const { return Then(&Node::Place, anchor, Vec2(x, y)); }
    Node Fill(float inset = 0.0f) const { return Fill({inset, inset, inset, inset}); }
    Node Fill(const Insets& insets) const { return Then(&Node::Stretch, insets); }
    /// A strip along one edge of the parent.
    Node Along(Vec2 edge, float depth, float margin = 0.0f) const {
        return Then(&Node::StretchAlong, edge, depth, margin);
    }
    Node Size(float width, float height) const { return Width(width).Height(height); }
    /// Sized to what it holds, but never smaller: room for texts that a small screen sets larger than they are asked.
    Node MinWidth(float width) const { return Then(&Node::SetMinimum, Axis::Horizontal, width); }
    Node MinHeight(float height) const { return Then(&Node::SetMinimum, Axis::Vertical, height); }
    Node Width(float width) const { return Then(&Node::FixLength, Axis::Horizontal, width); }
    Node Height(float height) const { return Then(&Node::FixLength, Axis::Vertical, height); }
    /// Takes a share of the spare room of its row or column. Children that all grow alike come out equally long.
    Node Grow(float share = 1.0f) const { return Then(&Node::SetFlexibility, share); }
    /// Anticlockwise.
    Node Turned(float degrees) const {
        Object().GetTransform().SetLocalRotation(math::Euler(0.0f, 0.0f, degrees));
        return *this;
    }

    // Arranging what is inside

    Node AsRow(float gap = theme::Gap, float padding = 0.0f) const {
        return Then(&Node::MakeStack, Axis::Horizontal, gap, padding);
    }
    Node AsColumn(float gap = theme::Gap, float padding = 0.0f) const {
        return Then(&Node::MakeStack, Axis::Vertical, gap, padding);
    }
    Node Pad(float horizontal, float vertical) const { return Pad({horizontal, horizontal, vertical, vertical}); }
    Node Pad(const Insets& padding) const { return Then(&Node::SetPadding, padding); }
    /// Of a text in its rectangle, or of the children in a group.
    Node Align(Vec2 alignment) const { return Then(&Node::SetAlignment, alignment); }
    /// Cuts its children to its own rounded shape.
    Node Masked() const { return Then(&Node::SetMask); }

    // Looks

    Node Tint(const Color& color) const {
        Face().color = color;
        return *this;
    }
    Node Radius(float radius) const { return Then(&Node::SetRadius, radius); }
    /// These three act on a text, or on the first one inside. A button's icon grows with its caption.
    Node FontSize(float size) const { return Then(&Node::SetFontSize, size); }
    /// For a text that stands directly over the scene.
    Node Shadowed() const { return Then(&Node::SetTextShadow); }
    /// Tags are shown, not obeyed: for whatever a player typed or a peer sent.
    Node Verbatim() const {
        Caption()->EditStyle().readsTags = false;
        return *this;
    }

    // Behaviour

    /// That key presses the button, which shows it on a badge unless the device is a phone: "Escape", "Return", "F".
    Node Key(std::string_view key) const { return Then(&Node::SetKey, key); }
    Node Inactive() const {
        Object().SetActive(false);
        return *this;
    }
    /// Pointers pass through it and all in it.
    Node PassThrough() const {
        With<FadeGroup>()->catchesPointer = false;
        return *this;
    }
    /// Draws it over everything of a lower order, wherever it is in the tree.
    Node SortOrder(int order) const { return Then(&Node::SetSortOrder, order); }

private:
    template <class Step, class... Args>
    Node Then(Step step, const Args&... args) const {
        (this->*step)(args...);
        return *this;
    }

    T* _component;
};

/// For a button that is copied and told later what it is for, such as a message's: the look and click of another
/// tone, the key that presses it (none when empty) and its icon (none when empty). It must come from `TextButton`, with
/// an icon, and with a `Key` for its badge.
void Redress(const Node<EnhancedButton>& button, Tone tone, std::string_view key, std::string_view icon);

/// Makes an object a canvas that covers the screen.
Node<Canvas> ScreenCanvas(SceneObject& object, int sortOrder = 0);
/// Makes an object a canvas that stands in the scene: `size` canvas units on a sign that is `metresWide`.
Node<Canvas> WorldCanvas(SceneObject& object, Vec2 size, float metresWide);

template <class C>
Node<C> Box::With() const {
    return {*this, _object->GetOrAddComponent<C>()};
}

template <class V>
Node<V> Box::View(std::string_view name, Transition transition) const {
    const Node<V> view = Child(name).Fill().template With<V>();
    if constexpr (std::is_base_of_v<PopupBase, V>) {
        Box(view.Object()).SetSortOrder(theme::PopupSortOrder);
    }
    return {Box(view.Object(), WireView(*view, transition)), *view};
}

} // namespace tolvane::kit
