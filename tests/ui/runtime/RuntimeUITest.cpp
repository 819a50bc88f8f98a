/*
 * Checks the popups, toasts, loading overlay and click blocker that code can call up through
 * RuntimeUI. The main fixture registers the templates these are built from and fills the scene
 * with one button, so sceneClicks tells which clicks got past whatever lies on top. Popups made by
 * Message add the reason for their closing to reasons. The last fixture places a control at the
 * bottom of the screen and checks that a toast avoids it.
 */
#include "ui/runtime/RuntimeUI.h"

#include "content/screens/RuntimeUiTemplates.h"
#include "engine/canvas/CanvasQuery.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "engine/scene/Scene.h"
#include "support/CanvasTest.h"
#include "ui/runtime/DynamicPopupBehaviour.h"
#include "ui/runtime/FullScreenLoadingBehaviour.h"
#include "ui/runtime/ToastBehaviour.h"

namespace tolvane {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Reason = PopupBuilder::PopupCloseType;

class RuntimeUITest : public CanvasTest {
protected:
    RuntimeUITest() {
        frameSeconds = 0.05;
        RegisterRuntimeUi();
        ui.Tile("sceneButton").Fill()->Clicked.Add([this] { ++sceneClicks; });
        Show();
    }

    // One flag sets both ways to dismiss a message, its close button and a click on the
    // background.
    PopupBuilder Message(const char* title, bool autoClose = true, bool dismissable = false) {
        return PopupBuilder::Build(title, "Body", autoClose, dismissable, dismissable)
            .SetPopupClosedCallback([this](Reason reason) { reasons.push_back(reason); });
    }

    // The wait lets an opening popup settle before the position is looked up. If nothing of that
    // name is found, value() throws and the test ends there.
    void ClickOn(std::string_view nameOrCaption) {
        RunFor(0.4);
        Click(CanvasQuery::Find(nameOrCaption).value().center);
    }

    // A canvas that does not override sorting counts the same as no canvas, so a sort order that
    // has been dropped reads as NoSortOrder.
    static int Sort(const Component& shown) {
        const Canvas* const canvas = shown.Object().GetComponent<Canvas>();
        return canvas && canvas->overrideSorting ? canvas->sortOrder.Get() : NoSortOrder;
    }

    static constexpr Vec2 Corner{5.0f, 5.0f};
    int sceneClicks = 0;
    std::vector<Reason> reasons;
};

using RuntimeUIWithoutContentTest = EngineTest;

TEST_F(RuntimeUIWithoutContentTest, NothingShowsButBlockRequestsAreCounted) {
    RuntimeUI::BlockScreen();
    RuntimeUI::BlockScreen();
    RuntimeUI::ShowLoading("Loading");
    RuntimeUI::ShowToast("Hello");
    EXPECT_FALSE(PopupBuilder::Build("Title", "Body").Show());
    EXPECT_TRUE(log.Contains("RuntimeUISettings not found in project"));

    // The two requests made before there was any content still count, so a single UnblockScreen
    // leaves one in force. The second Init must not build a second overlay.
    RegisterRuntimeUi();
    RuntimeUI::Init();
    RuntimeUI::Init();
    EXPECT_EQ(Scene::FindAll<FullScreenLoadingBehaviour>().size(), 1u);
    RuntimeUI::UnblockScreen();
    EXPECT_TRUE(RuntimeUI::IsBlockScreenActive());
}

TEST_F(RuntimeUITest, TheBlockerSwallowsClicksUntilEveryRequestIsWithdrawn) {
    RuntimeUI::Init();
    // A withdrawal without a request is ignored. If it counted as -1, the two requests below less
    // one withdrawal would make 0, and the first click would get through.
    RuntimeUI::UnblockScreen();
    RuntimeUI::BlockScreen();
    RuntimeUI::BlockScreen();
    RuntimeUI::UnblockScreen();
    Click(Corner);
    EXPECT_EQ(sceneClicks, 0);
    RuntimeUI::UnblockScreen();
    Click(Corner);
    RuntimeUI::BlockScreen();
    RuntimeUI::BlockScreen();
    // Drops both requests at once, where UnblockScreen takes back one at a time.
    RuntimeUI::UnblockAll();
    Click(Corner);
    EXPECT_EQ(sceneClicks, 2);
}

TEST_F(RuntimeUITest, APopupRunsItsActionsAndSaysWhyItClosed) {
    std::string pressed;
    const auto press = [&](const char* word) { return [&pressed, word] { pressed += word; }; };
    // A second action with the caption "Retry" replaces the first, so "old" is never run.
    Message("Offline")
        .AddActionButton("Retry", press("old"))
        .AddActionButton("Quit")
        .AddActionButton("Retry", press("retry "))
        .Show();
    // This message is not dismissable: the click neither closes it nor reaches the scene.
    Click(Corner);
    ClickOn("Retry");

    const auto stubborn = Message("Stubborn", false).AddActionButton("Stay", press("stay")).Show();
    ClickOn("Stay");
    EXPECT_FALSE(CanvasQuery::Find("Quit")) << "the earlier message's second button";
    EXPECT_TRUE(RuntimeUI::IsThereAnyPopupActive());
    stubborn->Close();
    // Closing again has no effect and adds no second reason.
    stubborn->Close();

    ClickOn(Message("Button", true, true).Show()->closeButton->Name());
    Message("Background", true, true).Show();
    RunFrames();
    Click(Corner);
    Message("One").Show();
    Message("Two").Show();
    // Both open popups close, and each reports the reason for itself.
    RuntimeUI::ForceCloseAllPopups();
    // An empty title is refused: Show returns null, and the error that names TitleText is logged.
    EXPECT_FALSE(Message("").Show());

    EXPECT_EQ(pressed, "retry stay");
    EXPECT_EQ(sceneClicks, 0);
    EXPECT_THAT(reasons, ElementsAre(Reason::AutoClosed, Reason::ClosedByCode, Reason::ClosedByUserClick,
                                     Reason::ClosedByUserClick, Reason::ForceClosedAll, Reason::ForceClosedAll));
    EXPECT_THAT(log.Errors(), ElementsAre(testing::EndsWith("TitleText")));
}

TEST_F(RuntimeUITest, AnActionThatReplacesItsPopupKeepsTheNewOneOpen) {
    Ref<DynamicPopupBehaviour> first;
    Ref<DynamicPopupBehaviour> second;
    // Captures by reference because first is assigned after this lambda is made. The action closes
    // its own popup and gets the same object back from the pool for "Second". The automatic
    // closing that follows an action must then leave that object alone, as it now shows another
    // message.
    const auto replace = [&] {
        first->Close();
        second = Message("Second").AddActionButton("Done").Show();
    };
    first = Message("First").AddActionButton("Next", replace).Show();
    ClickOn("Next");
    ASSERT_EQ(second, first) << "the pool hands the same object out again";
    EXPECT_TRUE(second->IsActive());
    ClickOn("Done");
    EXPECT_THAT(reasons, ElementsAre(Reason::ClosedByCode, Reason::AutoClosed));
}

TEST_F(RuntimeUITest, ASortOrderSurvivesClosingAndShowingInOneFrame) {
    // The object is closed and shown again before a frame has passed, so neither the 1100 nor its
    // removal may override the 1200 afterwards.
    Message("First").Show(1100)->Close();
    const auto popup = Message("Second").AddActionButton("Done").Show(1200);
    RuntimeUI::ShowLoading("Wait", 1050);
    RuntimeUI::HideLoading();
    RuntimeUI::ShowLoading("Wait", 1150);
    // A call without a sort order keeps the 1150 that is already in force.
    RuntimeUI::ShowLoading("Wait");
    RunFrames(2);
    const auto& loading = *Scene::FindFirst<FullScreenLoadingBehaviour>();
    EXPECT_EQ(Sort(*popup), 1200);
    EXPECT_EQ(Sort(loading), 1150);

    ClickOn("Done");
    // One call hides the overlay although it was shown twice in a row: unlike the blocker, it does
    // not count requests.
    RuntimeUI::HideLoading();
    EXPECT_THAT(reasons, ElementsAre(Reason::ClosedByCode, Reason::AutoClosed));
    EXPECT_EQ(Sort(*popup), NoSortOrder);
    EXPECT_EQ(Sort(loading), NoSortOrder);
}

TEST_F(RuntimeUITest, TheLoadingOverlayCoversPopupsAndCountsItsDotsDuringAPause) {
    RuntimeUI::Init();
    Time::SetScale(0.0f);
    RuntimeUI::ShowLoading("Loading...");
    Message("Covered").AddActionButton("Done").Show();
    std::vector<std::string> texts;
    // The dots change every half second. Starting at 0.1 puts the samples at 0.1, 0.6, 1.1 and so
    // on, clear of the moments of change. The dots in the caption itself are stripped first, and
    // after three the count returns to none.
    RunFor(0.1);
    for (int step = 0; step < 5; ++step, RunFor(0.5)) {
        texts.push_back(Scene::FindFirst<FullScreenLoadingBehaviour>()->loadingText->Text());
    }
    EXPECT_THAT(texts, ElementsAre("Loading", "Loading.", "Loading..", "Loading...", "Loading"));
    // The overlay lies above the popup, so this click does not reach the button and no reason is
    // recorded.
    ClickOn("Done");
    EXPECT_THAT(reasons, IsEmpty());

    RuntimeUI::ShowToast("On top");
    RunFor(0.5);
    EXPECT_EQ(CanvasQuery::VisibleTexts().back(), "On top");
}

TEST_F(RuntimeUITest, ANewToastReplacesTheOldAndLastsItsTimeEvenDuringAPause) {
    RuntimeUI::ShowToast("Old");
    RunFor(1.0);
    RuntimeUI::ShowToast("New");
    RunFor(0.3);
    EXPECT_THAT(CanvasQuery::VisibleTexts(), ElementsAre("New"));
    Time::SetScale(0.0f);
    // A toast lets clicks through to the scene, unlike a popup.
    Click(Corner);
    EXPECT_EQ(sceneClicks, 1);
    RunFor(3.0);
    EXPECT_EQ(ToastBehaviour::ActiveBehaviours().size(), 1u);
    // One more frame of 0.05 ends the toast, although scaled time has been standing still.
    RunFor(0.05);
    EXPECT_THAT(ToastBehaviour::ActiveBehaviours(), IsEmpty());
}

TEST_F(RuntimeUITest, ASceneSwitchEndsToastsButNotPopups) {
    Scene::Register("Any", [] { return std::vector<Scene::Step>(); });
    Scene::Load("Any");
    RuntimeUI::ShowToast("Fleeting");
    RuntimeUI::ShowToast("");
    Message("Lasting").AddActionButton("Done").Show();
    // Loading the scene that is already current counts as a switch too.
    Scene::Load("Any");
    EXPECT_THAT(ToastBehaviour::ActiveBehaviours(), IsEmpty());
    ClickOn("Done");
    EXPECT_THAT(reasons, ElementsAre(Reason::AutoClosed));
    EXPECT_THAT(log.Errors(), ElementsAre("You can't pass null or empty message"));
}

/// A control where a toast would stand: the toast stands aside, and where it stands is judged again at the new size
/// when the window is resized under it, so that it neither covers the control nor leaves the screen.
class ToastPlaceTest : public CanvasTest {
protected:
    // The control takes up the bottom centre, so a toast that did not look for controls would land
    // on it.
    ToastPlaceTest() : control(ui.Tile("bottomButton").Size(700.0f, 260.0f).At(kit::Bottom, 0.0f, 0.0f)) {
        frameSeconds = 0.05;
        RegisterRuntimeUi();
        Show();
        RuntimeUI::Init();
    }

    kit::Box control;
};

TEST_F(ToastPlaceTest, AToastKeepsClearOfTheControlsWhenTheScreenIsResizedUnderIt) {
    RuntimeUI::ShowToast("Not enough gold to repair");
    RunFor(0.4);
    for (const IVec2& size :
         {IVec2(1920, 1080), IVec2(1280, 720), IVec2(640, 360), IVec2(2560, 1080), IVec2(1024, 768)}) {
        SCOPED_TRACE(fmt::format("{}x{}", size.x, size.y));
        Screen::SetSize(size);
        // Three frames of 0.05 for the toast to be placed anew at this size.
        RunFor(0.15);
        const Rect toast = Scene::FindFirst<ToastBehaviour>()->handle->ScreenRect();
        const Rect screen{0.0f, 0.0f, static_cast<float>(size.x), static_cast<float>(size.y)};
        // The intersection equals the toast just when the whole toast lies on the screen.
        EXPECT_EQ(toast.Intersection(screen), toast) << "the toast is cut off";
        EXPECT_FALSE(toast.Overlaps(control.GetRect().ScreenRect())) << "the toast covers the control";
    }
    // The loop takes 5 * 0.15 = 0.75 seconds after the first 0.4, well within a toast's life, so
    // the checks above were made on a live toast.
    ASSERT_EQ(ToastBehaviour::ActiveBehaviours().size(), 1u) << "the toast was still showing";
}

} // namespace
} // namespace tolvane
