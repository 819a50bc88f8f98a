/*
 * Lays out the choice between two large tiles over a tinted backdrop. ModeTile builds one tile
 * from its tone and texts, and BuildModeSelectScreen places two of them in a centred row and
 * stores them, with the back button, in the screen's fields.
 */
#include "content/screens/ModeSelectScreenLayout.h"

namespace tolvane {
namespace {

using namespace kit;

constexpr Vec2 TileSize{560.0f, 380.0f};

/// A large button: an icon on a disc, a name and a line under it.
Node<EnhancedButton> ModeTile(const Box& parent, std::string_view name, Tone tone, std::string_view icon,
                              std::string_view title, std::string_view line) {
    // The gold tile takes dark ink and any other tone takes light text; the disc and the small
    // line follow the same choice.
    const bool onGold = tone == Tone::Primary;
    const Color ink = onGold ? theme::Ink : theme::Text;
    const auto tile = parent.Tile(name, tone).Size(TileSize.x, TileSize.y).Radius(theme::PanelRadius);
    // The highlight grows a tile from 560 to 576.8 wide, 8.4 on each side, well inside the gap of
    // 48 between the two.
    tile->highlightedLook.scale = 1.03f;
    tile->pressedLook.scale = 0.97f;
    const auto column = tile.Column("column", 18.0f).Align(Center).PassThrough();
    column.Disc("disc", onGold ? theme::Ink.WithAlpha(0.12f) : Color::White.WithAlpha(0.08f), 150.0f)
        .Icon("Icon", icon, 92.0f)
        .Tint(ink);
    column.Text("title", title, Role::Title).FontSize(46.0f).Tint(ink);
    column.Text("line", line).FontSize(26.0f).Tint(onGold ? theme::Ink.WithAlpha(0.75f) : theme::Muted);
    return tile;
}

} // namespace

Node<ModeSelectScreen> BuildModeSelectScreen(const Box& ui) {
    const auto view = ui.View<ModeSelectScreen>("ModeSelectScreen", Transition::Rise);
    view.Backdrop().Tint(theme::Night.WithAlpha(0.55f));
    view->backButton = view.BackButton();
    view.Text("title", "Choose mode", Role::Title).At(TopLeft, theme::Margin + 120.0f, theme::Margin + 10.0f);

    const auto tiles = view.Row("tiles", 48.0f).At(Center, 0.0f, 40.0f);
    view->singleplayerButton =
        ModeTile(tiles, "singleplayerButton", Tone::Primary, "steering", "Single player", "Drive the city on your own")
            .Key("Return");
    // No key here: Enter belongs to the single player tile.
    view->multiplayerButton = ModeTile(tiles, "multiplayerButton", Tone::Glass, "account-multiple", "Multiplayer",
                                       "Meet other drivers online");
    return view;
}

} // namespace tolvane
