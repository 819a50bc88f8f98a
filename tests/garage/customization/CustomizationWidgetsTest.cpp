/*
 * Tests the colour palette and the item tile on their own, put together by hand on a test canvas.
 * The palette fixture records the colours of the change event and of the commit event in two
 * separate lists, so a test can tell a drag still going on from a finished choice. The tile test
 * calls Setup and RefreshState directly and reads which of its parts are active.
 */
#include "garage/customization/CustomizationWidgets.h"

#include "engine/canvas/CanvasImage.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/Slider.h"
#include "support/CanvasTest.h"

namespace tolvane {
namespace {

using namespace kit;

/// A palette of 200 square, and a hue slider below it.
class ColorPaletteWidgetTest : public CanvasTest {
protected:
    ColorPaletteWidgetTest() {
        const auto square = ui.Shape("palette", Color::Red).Size(200.0f, 200.0f).At(Center, 0.0f, 60.0f);
        squareRect = square;
        // The square takes the pointer itself, and the knob made below lets it pass, so that a
        // press on the knob reaches the palette under it.
        square->catchesPointer = true;
        palette = &*square.With<ColorPaletteWidget>();
        palette->svBaseImage = square;
        const auto knob = square.Disc("knob", Color::White, 20.0f).PassThrough();
        knob.GetRect().SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
        palette->knob = knob;
        const auto hue = ui.SliderBar("hue").At(Center, 0.0f, -120.0f);
        palette->hueSlider = hue;
        palette->ColorChanged.Add([this](Color color) { changes.push_back(color); });
        palette->ColorCommitted.Add([this](Color color) { commits.push_back(color); });
        Show();
    }

    // Turns a share of the square into a point on the screen, with (0, 0) at the bottom left and
    // (1, 1) at the top right. Shares below 0 or above 1 give points outside, which the clamping
    // test uses.
    Vec2 Corner(Vec2 share) const {
        const Rect box = squareRect->ScreenRect();
        return box.Min() + Vec2(box.width, box.height) * share;
    }

    Ref<CanvasRect> squareRect;
    ColorPaletteWidget* palette = nullptr;
    std::vector<Color> changes;
    std::vector<Color> commits;
};

TEST_F(ColorPaletteWidgetTest, ShowsAColourWithoutTellingAndAlwaysOpaque) {
    // Goes in half transparent and must come back as plain red: the palette drops the alpha.
    palette->SetColorWithoutNotify(Color::Red.WithAlpha(0.5f));
    RunFrames(1);
    EXPECT_EQ(palette->Current(), Color::Red);
    EXPECT_EQ(palette->hueSlider->Value(), 0.0f);
    EXPECT_TRUE(changes.empty());
}

TEST_F(ColorPaletteWidgetTest, TheKnobStandsOnTheShownColourFromWhicheverAnchorItHangs) {
    const auto knobAt = [this](Vec2 share) {
        return glm::distance(palette->knob->ScreenRect().Center(), Corner(share));
    };
    // The knob is placed relative to its anchor, so the widget has to take the anchor into
    // account. Each one is tried both with a colour set by code and with a press.
    for (const Vec2& anchor : {Vec2(0.0f), Vec2(0.5f), Vec2(1.0f, 0.0f)}) {
        palette->knob->SetAnchors(anchor, anchor);
        palette->SetColorWithoutNotify(Color::Red); // full saturation and value: the top right corner
        RunFrames(1);
        EXPECT_NEAR(knobAt({1.0f, 1.0f}), 0.0f, 0.5f) << anchor.x << ", " << anchor.y;
        Press(Corner({0.25f, 0.75f}));
        Release(Corner({0.25f, 0.75f}));
        EXPECT_NEAR(knobAt({0.25f, 0.75f}), 0.0f, 0.5f) << anchor.x << ", " << anchor.y;
    }
}

TEST_F(ColorPaletteWidgetTest, PicksByPointerClampsAtTheEdgesAndCommitsOnRelease) {
    Press(Corner({0.5f, 0.5f}));
    ASSERT_EQ(changes.size(), 1u);
    // For a red hue the red channel equals the value, and halfway up the square the value is 0.5.
    EXPECT_NEAR(changes.back().r, 0.5f, 0.02f);
    MoveTo(Corner({-0.5f, 1.5f}));
    // Left of the square is no saturation, above it full value: white.
    EXPECT_NEAR(changes.back().r, 1.0f, 1e-3f);
    EXPECT_NEAR(changes.back().g, 1.0f, 1e-3f);
    // Dragging reports changes only; the commit comes with the release, even though that happens
    // outside the square.
    EXPECT_TRUE(commits.empty());
    Release(Corner({-0.5f, 1.5f}));
    EXPECT_EQ(commits.size(), 1u);

    palette->SetColorWithoutNotify(Color::Red);
    // Drops what the drag recorded, so the single entry expected below can only come from the
    // slider.
    changes.clear();
    // A third of the way round from red is green, so full saturation and value turn (1, 0, 0) into
    // (0, 1, 0).
    palette->hueSlider->SetValue(1.0f / 3.0f);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_NEAR(changes.back().g, 1.0f, 1e-3f) << "the hue turns at the same saturation and value";
    EXPECT_NEAR(changes.back().r, 0.0f, 1e-3f);
}

class CustomizationItemButtonTest : public CanvasTest {};

TEST_F(CustomizationItemButtonTest, ShowsASwatchAnIconOrItsNameAndPunchesItsFrameOnlyWhenChosen) {
    // The tile stays inactive while its parts are added, and is switched on once the widget has
    // been given each of them.
    const auto tile = ui.Tile("item").Inactive();
    const auto item = tile.With<CustomizationItemButton>();
    item->button = tile;
    item->swatchImage = tile.Disc("swatch", Color::White, 60.0f);
    item->iconImage = tile.Shape("icon", Color::White);
    item->label = tile.Text("label", "");
    const auto price = tile.Row("price");
    item->priceStrip = price;
    item->priceText = price.Text("priceText", "");
    item->selectedFrame = tile.Highlight("frame").Inactive();
    tile.Object().SetActive(true);
    Show();

    // An icon is passed along with the swatch and the swatch wins, with icon and name both hidden.
    // The price shows because the item is not owned.
    item->Setup(3, "Pearl White", true, Color::Hex(0xEAEAEA), Sprite::Icon("star"), false, false, 1250);
    EXPECT_TRUE(item->swatchImage->Object().IsActive());
    EXPECT_FALSE(item->iconImage->Object().IsActive());
    EXPECT_FALSE(item->label->Object().IsActive());
    EXPECT_EQ(item->priceText->Text(), "1,250");
    EXPECT_TRUE(item->priceStrip->IsActive());

    // With neither swatch nor icon the name is what is left to show. The price is still passed in,
    // but an owned item hides it.
    item->Setup(0, "Default", false, Color::White, nullptr, true, true, 1250);
    EXPECT_FALSE(item->swatchImage->Object().IsActive());
    EXPECT_TRUE(item->label->Object().IsActive());
    EXPECT_EQ(item->label->Text(), "Default");
    EXPECT_FALSE(item->priceStrip->IsActive());
    EXPECT_TRUE(item->selectedFrame->IsActive());

    // Lets the punch from being chosen in Setup run out, so that a scale other than 1 could only
    // come from the refresh.
    RunFor(0.5);
    item->RefreshState(true, true, 1250);
    RunFrames(2);
    EXPECT_EQ(item->selectedFrame->GetTransform().LocalScale(), Vec3(1.0f)) << "no second punch";

    int clicks = 0;
    // Counts a click only when the tile passed along has value 0, the one from the last Setup and
    // not the 3 from before.
    item->Clicked.Add([&](CustomizationItemButton& clicked) { clicks += clicked.Value() == 0; });
    Click(tile);
    EXPECT_EQ(clicks, 1);
}

} // namespace
} // namespace tolvane
