/*
 * Checks the text that widgets write into a label for numbers, durations, countdowns and slider
 * values, and the checks an input field makes on a name. Most cases are tables of an input and the
 * exact text expected. The countdown and input tests also run frames or send keys and clicks, and
 * record what the events report.
 */
#include "support/CanvasTest.h"
#include "ui/widgets/ConsumableTextWidget.h"
#include "ui/widgets/InputFieldWidget.h"
#include "ui/widgets/SliderWidget.h"
#include "ui/widgets/TextWidgetExtensions.h"
#include "ui/widgets/TimerTextWidget.h"

namespace tolvane {
namespace {

using namespace kit;
using testing::ElementsAre;

class TextWidgetsTest : public CanvasTest {
protected:
    // Puts the widget on the label's own object and points it at that label, so a test can read
    // the widget's output from label.
    template <class Widget>
    Widget& Add() {
        Widget& widget = *label.With<Widget>();
        widget.textLabel = label;
        return widget;
    }

    Node<Label> label = ui.Text("label", "").At(Top);
};

TEST_F(TextWidgetsTest, TextsTakeThePrefixAndBareNumbersDoNot) {
    auto& widget = Add<ConsumableTextWidget>();
    widget.prefix = "x";
    widget.SetText(3, 10);
    EXPECT_EQ(label->Text(), "x3/10");
    // The sign is dropped and the prefix, still "x", is left out. INT_MIN is the edge case: its
    // magnitude, 2147483648, does not fit in an int, so negating it as an int would overflow.
    for (const auto& [number, text] :
         {std::pair{0, "0"}, {-42, "42"}, {INT_MAX, "2147483647"}, {INT_MIN, "2147483648"}}) {
        widget.SetIntText(number);
        EXPECT_EQ(label->Text(), text);
    }
    std::vector<char> digits;
    // The count pads with zeros or keeps the last digits: 127 becomes 00127 with five and 27 with
    // two, while a count of 0 gives "0". The buffer is shared between calls, so digits left from a
    // longer number must not show.
    for (const auto& [count, text] : {std::pair{5, "00127"}, {2, "27"}, {0, "0"}}) {
        TextWidgetExtensions::Label_IntConverter(label, 127, count, digits, false);
        EXPECT_EQ(label->Text(), text);
    }
}

TEST_F(TextWidgetsTest, ShortDurationsShowTheirTwoLargestUnits) {
    // Fractions are cut, not rounded, and negative or NaN input reads as zero. A second unit of
    // zero is left out, as in 2m for 120. 90060 is 86400 + 3600 + 60, whose minute is a third unit
    // and is dropped. 1000 days are capped at 999.
    const std::pair<double, const char*> cases[] = {
        {-3, "0s"},     {59.9, "59s"},  {120, "2m"},      {3599, "59m59s"}, {3600, "1h"},
        {3661, "1h1m"}, {86400, "1d "}, {90060, "1d 1h"}, {NAN, "0s"},      {86400e3, "999d "},
    };
    std::vector<char> buffer;
    for (const auto& [seconds, text] : cases) {
        TextWidgetExtensions::Label_ConvertSecondsToTimeFormat(label, seconds, buffer);
        EXPECT_EQ(label->Text(), text);
    }
}

TEST_F(TextWidgetsTest, TimerFormats) {
    using enum TimerFormat;
    // Auto moves to larger units as the time grows: 59 gives minutes and seconds, 3725 gives hours
    // and minutes, 100 days and an hour gives days and hours. Short keeps a second unit of zero,
    // Verbose starts at the largest unit in use, and FullText skips zero units and uses the
    // singular for one. A value outside the enum still gives a text.
    const std::tuple<TimerFormat, double, const char*> cases[] = {
        {Auto, 59, "00:59"},
        {Auto, 3725, "01:02"},
        {Auto, 100 * 86400 + 3600, "100:01"},
        {TimerFormat{9}, -0.4, "00:00"},
        {Clock, 90061, "01:01:01"},
        {Short, 86400, "1d 0h"},
        {Short, 45, "0m 45s"},
        {Verbose, 45, "45s"},
        {Verbose, 86400, "1d 0h 0m 0s"},
        {FullText, 0, "0 seconds"},
        {FullText, 61, "1 minute 1 second"},
        {FullText, 2 * 86400 + 180, "2 days 3 minutes"},
    };
    auto& widget = Add<TimerTextWidget>();
    for (const auto& [format, seconds, text] : cases) {
        widget.timerFormat = format;
        widget.SetTimeText(seconds);
        EXPECT_EQ(label->Text(), text);
    }
    // The format is still FullText from the last case.
    widget.suffix = " left";
    widget.SetTimeText(2 * 86400 + 180);
    EXPECT_EQ(label->Text(), "2 days 3 minutes left");
}

TEST_F(TextWidgetsTest, OnlyTheLatestCountdownRunsAndDisablingStopsIt) {
    auto& widget = Add<TimerTextWidget>();
    std::vector<std::string> completions;
    // Records the label as it reads when the event fires, which shows that 00:00 is written before
    // completion is reported.
    widget.OnTimerCompleted.Add([&] { completions.push_back(label->Text()); });
    Show();
    widget.StartTimer(1);
    // Counts from 1000 to 1005, thus five seconds, and replaces the one-second timer, which would
    // otherwise complete during the wait below.
    widget.StartTimer(1000, 1005);
    EXPECT_EQ(label->Text(), "00:05");
    EXPECT_TRUE(RunUntil([&] { return widget.GetRemainingTime() < 3; }, 5.0));
    EXPECT_EQ(label->Text(), fmt::format("00:0{}", widget.GetRemainingTime()));
    EXPECT_THAT(completions, ElementsAre());
    RunFor(4.0);
    EXPECT_THAT(completions, ElementsAre("00:00"));

    widget.StartTimer(2);
    // Enabling the widget again does not resume the countdown: the label keeps 00:02, nothing
    // remains and no completion is reported.
    widget.SetEnabled(false);
    widget.SetEnabled(true);
    RunFor(4.0);
    EXPECT_EQ(label->Text(), "00:02");
    EXPECT_EQ(widget.GetRemainingTime(), 0);

    // A timer of zero completes within the call, without a frame being run.
    widget.StartTimer(0);
    EXPECT_EQ(completions.size(), 2u);
}

TEST_F(TextWidgetsTest, ASlidersValueIsRoundedHalfToEven) {
    const auto slider = ui.SliderBar("slider", 0, 8).Width(440);
    SliderWidget& widget = *slider.With<SliderWidget>();
    widget.slider = slider;
    widget.textValue = Add<TextWidget>();
    widget.textValueOffset = 1;
    Show();
    // 0.125 and 0.375 are exact in binary, so they are true ties at two decimals: the even
    // neighbours are 0.12 and 0.38. Trailing zeros are dropped.
    for (const auto& [value, text] : {std::pair{0.125f, "0.12"}, {0.375f, "0.38"}, {2.0f, "2"}, {2.1f, "2.1"}}) {
        slider->SetValue(value);
        EXPECT_EQ(label->Text(), text);
    }
    slider->wholeNumbers = true;
    // The middle of 0 to 8 is 4, and the offset of 1 makes it 5. The fractional values above are
    // shown without the offset.
    Click(slider);
    EXPECT_EQ(label->Text(), "5");
    widget.SetDisableAutoTextUpdate(true);
    slider->SetValue(7);
    EXPECT_EQ(label->Text(), "5");
}

TEST_F(TextWidgetsTest, ANameOfTheWrongLengthIsTakenBack) {
    const auto field = ui.Field("name");
    InputFieldWidget& widget = *field.With<InputFieldWidget>();
    widget.inputField = field;
    widget.maxLength = 5;
    std::vector<std::string> reports;
    widget.OnInputFieldEndEdit.Add([&](bool accepted, const std::string& text, const std::string& message) {
        reports.push_back(fmt::format("{} {} {}", accepted, text, message));
    });
    Show();
    widget.SetText("Ava");

    // Three edits follow. Backspace leaves "Av", which is too short, so "Ava" is put back. Typing
    // "lanche" stops at five characters, "Avala", and the click elsewhere ends the edit as Return
    // does. The last edit changes nothing and is reported as not accepted, with an empty message.
    Click(field);
    TapKey("Backspace");
    TapKey("Return");
    Click(field);
    Type("lanche");
    Click({5, 5});
    Click(field);
    TapKey("Return");
    const std::string rule = "Username must be between 3 and 5 characters.";
    EXPECT_THAT(reports, ElementsAre("false Ava " + rule, "true Avala " + rule, "false Avala "));
}

} // namespace
} // namespace tolvane
