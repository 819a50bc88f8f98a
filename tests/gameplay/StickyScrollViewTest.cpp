/*
 * Checks that one row of a scrolling list can be pinned to the viewport's edge while a placeholder
 * keeps its slot, and that it can be put back unchanged. The fixture builds and shows the list
 * once; each test then attaches a row by index, scrolls and compares edges or saved layout values.
 */
#include "gameplay/StickyScrollView.h"
#include "engine/canvas/CanvasRect.h"
#include "engine/canvas/LayoutHint.h"
#include "support/CanvasTest.h"

namespace tolvane {
namespace {

using namespace kit;

/// A list of ten rows, 100 high, in a viewport 300 high.
class StickyScrollViewTest : public CanvasTest {
protected:
    StickyScrollViewTest() {
        const auto list = ui.ScrollList("list").Size(400.0f, 300.0f);
        for (int i = 0; i < 10; ++i) {
            rows.push_back(list.Inside().Shape(fmt::format("row{}", i), theme::Raised).Height(100.0f));
        }
        scroll = list;
        sticky = list.With<StickyScrollView>();
        Show();
        // Layout needs to have run before a test reads any row's position.
        RunFrames(2);
    }

    /// Of the row's top and bottom edge, relative to the viewport's.
    std::pair<float, float> EdgesOf(const Ref<CanvasRect>& row) const {
        const Rect box = row->ScreenRect();
        const Rect view = scroll->Viewport().ScreenRect();
        // Both values are zero where the edges meet; a positive one means that the row's edge lies
        // above the viewport's.
        return {box.Max().y - view.Max().y, box.y - view.y};
    }

    void ScrollTo(float normalized) {
        scroll->SetNormalizedPosition({0.0f, normalized});
        RunFrames(2);
        // Called by hand so that the pinned row is placed for the new position, after the frames
        // have settled the layout.
        sticky->OnScroll({});
    }

    std::vector<Ref<CanvasRect>> rows;
    Ref<ScrollArea> scroll;
    Ref<StickyScrollView> sticky;
};

TEST_F(StickyScrollViewTest, APinnedRowStaysAtTheEdgeThatItsSlotHasPassed) {
    ASSERT_TRUE(sticky->AttachStickyElement(5));
    // Position 1 shows roughly the first 300 of 1000, while row 5 has its slot at 500 to 600.
    // Position 0 shows 700 to 1000, so the same slot is then above.
    ScrollTo(1.0f); // the top of the list: row 5 lies below the viewport
    EXPECT_TRUE(sticky->IsPlaceholderBelowViewport());
    EXPECT_NEAR(EdgesOf(rows[5]).second, 0.0f, 0.5f) << "its bottom on the viewport's";
    ScrollTo(0.0f); // the end of the list: its slot has gone up and away
    EXPECT_TRUE(sticky->IsPlaceholderAboveViewport());
    EXPECT_NEAR(EdgesOf(rows[5]).first, 0.0f, 0.5f) << "its top on the viewport's";
}

TEST_F(StickyScrollViewTest, DetachingPutsTheRowBackExactlyAsItWas) {
    CanvasRect& row = *rows[3];
    const auto before = StickyScrollView::SavedRT(row);
    const int index = row.Object().SiblingIndex();
    int attached = 0;
    int detached = 0;
    ASSERT_TRUE(sticky->AttachStickyElement(3, [&] { ++attached; }, [&] { ++detached; }));
    EXPECT_EQ(attached, 1);
    // While pinned, the row hangs under another parent than its neighbours, which is why its
    // sibling index must be restored too.
    EXPECT_NE(row.Object().Parent(), rows[4]->Object().Parent());
    // Scrolled while pinned, so the row has been moved by the time it is detached.
    ScrollTo(0.4f);
    sticky->DetachStickyElement();
    const auto after = StickyScrollView::SavedRT(row);
    EXPECT_EQ(after.anchorMin, before.anchorMin);
    EXPECT_EQ(after.anchorMax, before.anchorMax);
    EXPECT_EQ(after.pivot, before.pivot);
    EXPECT_EQ(after.sizeDelta, before.sizeDelta);
    EXPECT_EQ(after.anchoredPos, before.anchoredPos);
    EXPECT_EQ(row.Object().SiblingIndex(), index);
    EXPECT_EQ(row.Object().Parent(), rows[4]->Object().Parent());
    EXPECT_FALSE(row.Object().GetComponent<LayoutHint>()->ignoresLayout);
    EXPECT_EQ(detached, 1);
    EXPECT_FALSE(sticky->GetPlaceHolder()->Object().IsActive());
}

TEST_F(StickyScrollViewTest, AnIndexOutsideTheListPinsNothing) {
    // Just below the first index, just past the last one (9), and far beyond.
    for (const int index : {-1, 10, 1000}) {
        EXPECT_FALSE(sticky->AttachStickyElement(index)) << index;
        EXPECT_FALSE(sticky->StickyElement());
        EXPECT_FALSE(sticky->GetPlaceHolder()->Object().IsActive());
    }
}

} // namespace
} // namespace tolvane
