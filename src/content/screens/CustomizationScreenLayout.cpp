/*
 * Builds the object tree of the customization screen and stores its working parts in the fields of
 * the view. The build function makes the view first, since every helper hangs its region under it
 * or under the second stage. The categories sit in one root that starts shown; the paint parts,
 * the item strip, the finishes, the plate panel and the purchase card share a second root that
 * starts hidden. Items and finishes are each laid out once, as an inactive template inside the
 * container it belongs to.
 */
#include "content/screens/CustomizationScreenLayout.h"

#include "gameplay/hud/GoldWidget.h"
#include "garage/customization/CustomizationWidgets.h"

namespace tolvane {
namespace {

using namespace kit;

constexpr float ItemSize = 150.0f;
// The list in the strip is inset by 18 on every side, hence the 36: of the 186 units exactly the
// 150 of a tile remain. Change this together with the inset in AddStrip.
constexpr float StripHeight = ItemSize + 36.0f;
constexpr float StripWidth = 1480.0f;
// Leaves 14 units between the strip and the height kept for the banner. The finish row is stacked
// on this value as well, so both move together.
constexpr float StripLift = theme::BannerHeight + 14.0f;
constexpr float SideWidth = 460.0f;
constexpr float PaletteSize = 210.0f;
// The panels down the left start under the title and end above the strip, which spans the middle of a 16:9 screen.
constexpr float SideTop = 180.0f; // clear of the back button's key badge
// Wide enough for the longest caption at its full size: one set smaller would stand out among its neighbours.
constexpr float CategoryWidth = 520.0f;
constexpr float PaintPartWidth = 340.0f;

void AddHeader(const Node<CustomizationScreen>& view) {
    view.Scrim(Top, 220.0f, 0.4f);
    view->backButton = view.BackButton();
    view->titleText = view.ScreenTitle("titleText", "CUSTOMIZE");
    const auto amount = view.GoldPill("goldWidget").At(TopRight, theme::Margin, theme::Margin + 6.0f);
    const auto gold = amount.With<GoldWidget>();
    gold->amountText = amount;
    // The result of the lookup is used at once, so the pill must have a child named "Coin".
    gold->coinIcon = amount.Object().Find("Coin")->GetComponent<CanvasRect>();
}

Node<EnhancedButton> CategoryTile(const Box& parent, std::string_view name, std::string_view icon,
                                  std::string_view title, std::string_view line) {
    const auto tile = parent.Tile(name, Tone::Glass).Size(CategoryWidth, 150.0f).Radius(theme::PanelRadius);
    tile->highlightedLook.scale = 1.03f;
    tile->pressedLook.scale = 0.97f;
    // The row covers the tile and lets presses through to it, or else the button would not get
    // them. The words take what is left of the width: 520 less 56 of padding, 96 of disc and 24 of
    // gap is 344.
    const auto row = tile.Row("row", 24.0f).Align(Left).Pad(28.0f, 0.0f).Fill().PassThrough();
    row.Disc("disc", Color::White.WithAlpha(0.08f), 96.0f).Icon("Icon", icon, 58.0f).Tint(theme::Gold);
    const auto words = row.Column("words", 4.0f).Grow();
    words.Text("title", title, Role::Title).FontSize(42.0f).Align(Left);
    // A small screen sets it larger, and then it takes two lines.
    words.Text("line", line, Role::Caption).FontSize(20.0f).Align(Left)->EditStyle().wraps = true;
    return tile;
}

/// Down the left side, clear of the car.
void AddCategories(const Node<CustomizationScreen>& view) {
    const auto column = view.Column("stage1Root", 34.0f).Width(CategoryWidth).At(Left, theme::Margin, 20.0f);
    // This root is left active while the second stage starts inactive, so the screen opens on the
    // categories.
    view->stage1Root = column;
    view->rimsCategoryButton = CategoryTile(column, "rimsCategoryButton", "album", "Rims", "Fifteen wheels").Key("1");
    view->colorsCategoryButton =
        CategoryTile(column, "colorsCategoryButton", "palette", "Colors", "Paint, glass, neon, smoke").Key("2");
    view->platesCategoryButton =
        CategoryTile(column, "platesCategoryButton", "textbox", "Plate", "Design, text and color").Key("3");
}

void AddColorToggles(const Node<CustomizationScreen>& view, const Box& stage) {
    const auto column =
        stage.Panel("colorToggleRoot").AsColumn(12.0f, 20.0f).Width(PaintPartWidth).At(TopLeft, theme::Margin, SideTop);
    view->colorToggleRoot = column;
    column.Text("caption", "Paint", Role::Caption).Align(Left);
    // Each toggle gets a frame that starts hidden. No field is set to that frame here, unlike in
    // the two templates, so its name is what it can be found by.
    const auto toggle = [&](std::string_view name, std::string_view caption, std::string_view icon) {
        const auto button = column.TextButton(name, Tone::Glass, caption, icon).Height(64.0f).Align(Left);
        button.Highlight("selectedFrame").Inactive();
        return button;
    };
    view->bodyColorButton = toggle("bodyColorButton", "Body", "car");
    view->rimColorButton = toggle("rimColorButton", "Rims", "album");
    view->glassColorButton = toggle("glassColorButton", "Glass", "sunglasses");
    view->neonColorButton = toggle("neonColorButton", "Neon", "lightbulb");
    view->caliperColorButton = toggle("caliperColorButton", "Calipers", "stop-circle-outline");
    view->smokeColorButton = toggle("smokeColorButton", "Smoke", "weather-fog");
}

// The tile is a pattern for the strip's items and stays inactive so that it does not show as an
// empty one. It is a child of the same container as the items, so clearing out that container must
// spare it.
void AddItemTemplate(const Node<CustomizationScreen>& view, const Box& strip) {
    const auto tile = strip.Tile("Item", Tone::Secondary).Size(ItemSize, ItemSize).Inactive();
    const auto item = tile.With<CustomizationItemButton>();
    item->button = tile;
    // Raised by 12 to clear the price: in a tile of 150 the swatch spans 45 to 129 from the
    // bottom, and the price strip ends at 40. The larger icon reaches down to 31, so the strip is
    // added later to lie over it.
    const auto swatch = tile.Disc("swatchImage", Color::White, 84.0f).At(Center, 0.0f, 12.0f);
    swatch->look.outlineWidth = 3.0f;
    swatch->look.outlineColor = Color::White.WithAlpha(0.55f);
    swatch->look.glowSize = 10.0f;
    swatch->look.glowColor = theme::Shadow;
    item->swatchImage = swatch;
    const auto icon = tile.Shape("iconImage", Color::White).Size(112.0f, 112.0f).At(Center, 0.0f, 12.0f);
    icon->preserveAspect = true;
    item->iconImage = icon;
    // Added after the swatch and the icon, whose place it shares, so that the text is drawn over
    // them. The width leaves 8 units free on each side of the tile.
    item->label =
        tile.Text("label", "", Role::Body).FontSize(24.0f).Size(ItemSize - 16.0f, 70.0f).At(Center, 0.0f, 14.0f);
    const auto price = tile.Panel("priceStrip")
                           .Radius(BoxLook::Round)
                           .AsRow(6.0f)
                           .Pad(10.0f, 2.0f)
                           .Height(34.0f)
                           .At(Bottom, 0.0f, 6.0f);
    price.Coin(24.0f);
    item->priceText = price.Text("priceText", "0", Role::Number).FontSize(22.0f).Tint(theme::Gold);
    item->priceStrip = price;
    item->selectedFrame = tile.Highlight("selectedFrame").Inactive();
    view->itemButtonTemplate = item;
}

void AddFinishRow(const Node<CustomizationScreen>& view, const Box& stage) {
    const auto row = stage.Panel("finishRowRoot")
                         .Radius(BoxLook::Round)
                         .AsRow(10.0f)
                         .Pad(12.0f, 10.0f)
                         .At(Bottom, 0.0f, StripLift + StripHeight + 14.0f);
    view->finishRowRoot = row;
    // One object is both the part to show or hide and the parent of the tabs, with the inactive
    // template among them.
    view->finishContainer = row;
    const auto tab = row.TextButton("Finish", Tone::Glass, "Flat").Height(62.0f).Pad(30.0f, 0.0f).Inactive();
    const auto finish = tab.With<FinishOptionButton>();
    finish->button = tab;
    finish->label = tab.Caption();
    finish->selectedFrame = tab.Highlight("selectedFrame").Radius(BoxLook::Round).Inactive();
    // The tab's own image is rounded like the frame above, so that the frame follows its outline.
    tab.Object().GetComponent<CanvasImage>()->look.cornerRadius = BoxLook::Round;
    view->finishItemTemplate = finish;
}

void AddStrip(const Node<CustomizationScreen>& view, const Box& stage) {
    const auto panel = stage.Panel("stripPanel").Size(StripWidth, StripHeight).At(Bottom, 0.0f, StripLift);
    const auto list = panel.ScrollList("itemsScroll", Axis::Horizontal, 14.0f).Fill({18.0f, 18.0f, 18.0f, 18.0f});
    view->itemsContainer = list.Inside();
    AddItemTemplate(view, list.Inside());
}

void AddPalette(const Node<CustomizationScreen>& view, const Box& card) {
    // Square, gap and preview take 210 + 18 + 84 = 312 units, which must fit in the card's width
    // of 420 less its padding.
    const auto row = card.Row("paletteRow", 18.0f).Align(Left);
    const auto square = row.Shape("textColorPalette", Color::Clear).Size(PaletteSize, PaletteSize);
    // The square itself draws nothing, but it has to take the presses for the colours lying inside
    // it.
    square->catchesPointer = true;
    const auto palette = square.With<ColorPaletteWidget>();
    // Only the colours are masked to the rounded square: the knob shows whole on its edges and corners.
    const auto colors = square.Shape("svBaseImage", Color::Red, 10.0f).Fill().Masked();
    palette->svBaseImage = colors;
    // The white overlay comes before the black one: in the reverse order white would lighten the
    // edge that has to stay black.
    palette->whiteOverlay = colors.Shape("whiteOverlay", Color::White).Fill();
    palette->blackOverlay = colors.Shape("blackOverlay", Color::White).Fill();
    // The knob takes a press wherever it is drawn, also where it stands out over an edge or a corner; the square
    // behind it, its parent, is what the press reaches.
    const auto knob = square.Disc("knob", Color::White, 30.0f);
    knob->catchesPointer = true;
    knob->look.ringWidth = 4.0f;
    knob->look.glowSize = 8.0f;
    knob->look.glowColor = theme::Shadow;
    palette->knob = knob;
    const auto preview = row.Disc("previewImage", Color::White, 84.0f);
    preview->look.outlineWidth = 3.0f;
    preview->look.outlineColor = Color::White.WithAlpha(0.6f);
    palette->previewImage = preview;

    const auto hue = card.SliderBar("hueSlider");
    const auto track = hue.Object().Find("Track")->GetComponent<CanvasImage>();
    // White leaves the colours of the hue image as they are; any other tint would falsify them.
    track->color = Color::White;
    // The bar shows the whole range of hues, not a filled part. The slider lets go of the fill
    // first, and then the object is hidden.
    hue->fillRect = {};
    hue.Object().Find("Track")->Find("Fill")->SetActive(false);
    palette->hueSlider = hue;
    palette->hueBackground = track;
    view->textColorPalette = palette;
}

void AddPlatePanel(const Node<CustomizationScreen>& view, const Box& stage) {
    // Takes the same corner as the paint parts, so the two must not be shown at once.
    const auto card = stage.Card("platePanelRoot").Width(SideWidth - 40.0f).At(TopLeft, theme::Margin, SideTop);
    view->platePanelRoot = card;
    card.Text("textCaption", "Lettering", Role::Caption).Align(Left);
    const auto field = card.Field("plateTextInput", "TOLVANE");
    // Capitals are a style of the label; nothing here changes the text that is typed.
    field->label->EditStyle().style = FontStyle::UpperCase;
    view->plateTextInput = field;
    card.Text("colorCaption", "Lettering color", Role::Caption).Align(Left);
    AddPalette(view, card);
}

void AddPurchaseArea(const Node<CustomizationScreen>& view, const Box& stage) {
    const auto card = stage.Card("purchaseRoot").Width(SideWidth).At(Right, theme::Margin, 40.0f).Inactive();
    view->purchaseRoot = card;
    card.Text("caption", "Not owned yet", Role::Caption).Align(Left);
    view->purchaseItemNameText =
        card.Text("purchaseItemNameText", "", Role::Heading).Verbatim().Align(Left).FontSize(34.0f);
    const auto buy = card.PrimaryButton("buyGoldButton", "0").Key("Return");
    // The coin is added after the caption, so it is moved to the front to stand before the price.
    buy.Coin(46.0f).Object().SetSiblingIndex(0);
    view->buyGoldButton = buy;
    view->buyGoldPriceText = buy.Caption();
    view->watchAdButton = card.TextButton("watchAdButton", Tone::Reward, "Watch ad", "play-circle");
}

} // namespace

Node<CustomizationScreen> BuildCustomizationScreen(const Box& ui) {
    const auto view = ui.View<CustomizationScreen>("CustomizationScreen");
    AddHeader(view);
    AddCategories(view);
    const auto stage = view.Group("stage2Root").Inactive();
    // Hiding this one root hides all the panels built below, whatever the state of each.
    view->stage2Root = stage;
    AddColorToggles(view, stage);
    AddStrip(view, stage);
    AddFinishRow(view, stage);
    AddPlatePanel(view, stage);
    AddPurchaseArea(view, stage);
    return view;
}

} // namespace tolvane
