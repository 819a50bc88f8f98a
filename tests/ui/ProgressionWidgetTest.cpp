/*
 * Checks how a progress value becomes a drawn bar. A sliced image changes its length and a plain
 * bar its fill amount, whether the value is set directly, drained over time or announced by a
 * progress object.
 */
#include "ui/widgets/ProgressionWidget.h"

#include "support/CanvasTest.h"

namespace tolvane {
namespace {

using ProgressionWidgetTest = CanvasTest;

TEST_F(ProgressionWidgetTest, ASlicedBarIsResizedWithinItsFirstLength) {
    const auto widget = ui.Group("bar").With<ProgressionWidget>();
    const auto bar = widget.Shape("fill", Color::White).Size(200, 20);
    bar->type = ImageType::Sliced;
    Show();
    // Values beyond 0 to 1 are held at the nearer end and NaN counts as empty, so the length stays
    // within 0 to 200.
    for (const auto& [value, length] : {std::pair{0.25f, 50.0f}, {1.3f, 200.0f}, {-0.2f, 0.0f}, {NAN, 0.0f}}) {
        widget->SetProgressionValue(value);
        EXPECT_EQ(bar.GetRect().Size(), Vec2(length, 20));
    }
    // The reverse of 0.25 is 0.75, and 0.75 * 200 = 150: the first length is remembered even
    // though the bar now stands at 0.
    widget->SetReverseProgressionValue(0.25f);
    EXPECT_EQ(bar.GetRect().Size().x, 150.0f);
}

TEST_F(ProgressionWidgetTest, ATimedBarDrainsEvenlyAndThenFollowsOnlyItsLatestReporter) {
    const auto bar = ui.Bar("bar");
    const auto widget = bar.With<ProgressionWidget>();
    widget->currentImage = bar;
    Show();
    const Task<> draining = widget->StartTimeProgression(4.0f);
    RunFor(1.0);
    EXPECT_NEAR(bar->FillAmount(), 0.75f, 0.01f);
    Await(draining, 3.2);
    EXPECT_EQ(bar->FillAmount(), 0.0f);

    // Held on to so that it can still announce 0.9 after it has been replaced, which must not move
    // the bar.
    const auto first = widget->Progression();
    widget->InitProgression(std::make_shared<CustomProgress>(0.0f, 1.0f));
    widget->Progression()->Announce(0.4f);
    first->Announce(0.9f);
    EXPECT_EQ(bar->FillAmount(), 0.4f);
}

} // namespace
} // namespace tolvane
