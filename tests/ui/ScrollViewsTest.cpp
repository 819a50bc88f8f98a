/*
 * Checks a vertical list nested in a horizontal pager with simulated drags and frames. The fixture
 * builds both scroll areas and ten items; the tests then move the content by swipe, by setting its
 * position or by asking the widget to scroll to an item. They look at where the items end up, how
 * far they have faded and which callbacks ran.
 */
#include "support/CanvasTest.h"
#include "ui/widgets/ScrollViewItem.h"
#include "ui/widgets/ScrollViewWidget.h"

namespace tolvane {
namespace {

using namespace kit;
using testing::ElementsAre;

/// A column of ten items, each 100 tall, in a window of 400, on the first page of a pager.
class ScrollViewsTest : public CanvasTest {
protected:
    ScrollViewsTest() {
        const auto pages = pager.Group("pages").Size(2000, 400).At(Left, 0, 0);
        pager->content = pages;
        pager->vertical = false;

        const auto frame = pages.TouchArea("list").Size(400, 400).At(Left, 0, 0);
        const auto column = frame.Column("column", 0).At(Top, 0, 0);
        list = frame.With<ScrollRectNested>();
        list->content = column;
        list->horizontal = false;
        widget = frame.With<ScrollViewWidget>();
        for (int i = 0; i < 10; ++i) {
            items.push_back(column.Tile("item").Size(400, 100).With<FadeGroup>().With<ScrollViewItem>());
        }
    }

    Node<ScrollRectNested> pager = ui.Group("pager").Size(400, 400).With<ScrollRectNested>();
    Ref<ScrollRectNested> list;
    Ref<ScrollViewWidget> widget;
    std::vector<Ref<ScrollViewItem>> items;
};

TEST_F(ScrollViewsTest, ASwipeAcrossTheListGoesToThePager) {
    Show();
    // The first item moves with the list and with the pager alike, so its shift tells which of
    // them took the swipe. The larger axis decides, and the even swipe of -80, 80 goes to the
    // list.
    const std::pair<Vec2, Vec2> swipesAndMoves[] = {
        {{-20, 100}, {0, 100}}, {{-80, 80}, {0, 80}}, {{-100, 20}, {-100, 0}}};
    for (const auto& [swipe, move] : swipesAndMoves) {
        const Vec3 before = items[0]->GetTransform().Position();
        Drag(CenterOf(pager), swipe);
        EXPECT_LT(glm::distance(Vec2(items[0]->GetTransform().Position() - before), move), 1.0f);
    }
}

TEST_F(ScrollViewsTest, AnItemFadesByItsDistanceFromTheWindow) {
    Show();
    RunFor(0.5);
    const FadeGroup& fifth = *items[5]->Object().GetComponent<FadeGroup>();
    std::vector<bool> reports;
    items[5]->OnVisibleChanged.Add([&](bool isVisible) { reports.push_back(isVisible); });

    // The top of item 5 lies 500 down the column, 100 below the window of 400. Moving the column
    // up by 100 - 60 = 40 leaves it 60 away, which is too far to show, while 50 is just near
    // enough.
    for (const auto& [distance, alpha] : {std::pair{60.0f, 0.0f}, {30.0f, 1.0f}, {60.0f, 0.0f}, {50.0f, 1.0f}}) {
        list->content->SetAnchoredPosition({0.0f, 100.0f - distance});
        RunFor(0.4);
        EXPECT_EQ(fifth.alpha, alpha) << distance;
    }
    // Disabling reports hidden and enabling reports visible again, which makes the last two
    // reports. The first distance of 60 made none, as the item was hidden already.
    items[5]->SetEnabled(false);
    items[5]->SetEnabled(true);
    RunFrames();
    EXPECT_THAT(reports, ElementsAre(true, false, true, false, true));
    // The callback refers to the local reports, which is destroyed before the fixture's items are.
    items[5]->OnVisibleChanged.Clear();
}

TEST_F(ScrollViewsTest, TheLatestScrollWinsAndCentresItsItem) {
    Show();
    std::string completed;
    widget->ScrollToItem(*items[9], [&] { completed += "first"; });
    RunFor(0.1);
    // Starts while the first scroll is still under way, whose completion callback is then dropped
    // for good.
    widget->ScrollToItem(*items[6], [&] { completed += "second"; });
    RunFor(1.0);
    EXPECT_EQ(completed, "second");
    EXPECT_NEAR(items[6]->GetTransform().Position().y, CenterOf(pager).y, 0.1f);
    // Item 6 has its middle at 650, so centring it puts the window over 450 to 850 of the column.
    // Item 4 spans 400 to 500 and shows its lower 50 across the width of 400.
    EXPECT_NEAR(widget->CalculateVisibleArea(*items[4]), 400.0f * 50.0f, 50.0f);
    EXPECT_EQ(widget->CalculateVisibleArea(*items[0]), 0.0f);

    // The column is as wide as the window, which leaves no range across.
    EXPECT_EQ(widget->CalculateTargetPosition(*items[0], 0.5f), Vec2(0, 1));
}

} // namespace
} // namespace tolvane
