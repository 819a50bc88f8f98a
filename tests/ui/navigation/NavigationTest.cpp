/*
 * Drives a GameUIManager with screens, popups, overlays and tabs, and checks which views are
 * active, what the back history holds and in which order the hooks run. Views made by Add are
 * probes that write each hook into one shared story and can run an action inside it, such as a
 * throw or a reversal. Most tests add their views, call Start, which shows the canvas and clears
 * the story, then open, hide or go back. They compare the stack, the history and the story with
 * what is expected.
 */
#include "content/screens/Views.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "support/CanvasTest.h"
#include "ui/navigation/TabButton.h"
#include "ui/navigation/TabbedScreenBase.h"

namespace tolvane {
namespace {

using kit::Transition;
using testing::ElementsAre;
using State = UIViewBase::UIVisibilityState;

/// A view that tells of its hooks, and does in each what the test has asked for.
template <class Kind>
struct Probe : Kind {
    bool CanBackNow() const override { return canBack; }
    // The view has a custom back action as long as "back" waits in actions. Tell takes it out when
    // it runs, so the next back is an ordinary one again.
    bool HaveCustomBackAction() const override { return actions.contains("back"); }
    void OnCustomBackAction() override { Tell("back"); }
    void OnHovered() override { Tell("hovered"); }
    void OnUnHovered() override { Tell("unhovered"); }
    void OnBeforeShowing(bool, const UIData&) override { Tell("showing"); }
    void OnShowed(bool, const UIData&) override { Tell("shown"); }
    void OnBeforeHiding(bool) override { Tell("hiding"); }
    void OnHidden(bool) override { Tell("hidden"); }

    // The hook is written down before its action runs, so the story is complete even if the action
    // throws, and hooks set off by the action follow it. The action is taken out of the map first,
    // so one that leads back to the same hook does not repeat itself.
    void Tell(const std::string& hook) {
        *story += fmt::format("{}{} {}", story->empty() ? "" : ", ", this->Name(), hook);
        if (auto action = actions.extract(hook)) {
            action.mapped()();
        }
    }

    // Must be set before the first hook runs, as Tell uses it unchecked; Add does so.
    std::string* story = nullptr;
    std::map<std::string, std::function<void()>> actions; // each runs once
    bool canBack = true;
};

void Throw() {
    throw std::runtime_error("bad hook");
}

class NavigationTest : public CanvasTest {
protected:
    template <class Kind>
    kit::Node<Probe<Kind>> Add(std::string_view name, Transition transition = Transition::None) {
        // Views have to be added before Start, because showing the canvas already calls hooks on
        // them.
        const auto view = root.View<Probe<Kind>>(name, transition);
        view->story = &story;
        return view;
    }

    void Start() {
        Show();
        story.clear();
    }

    std::string TakeStory() { return std::exchange(story, {}); }

    // Names run from the bottom of the stack to the top, so a popup comes after the screen it
    // covers.
    std::vector<std::string> Stack() const {
        std::vector<std::string> names;
        for (const Ref<UIViewBase>& view : root->CurrentActiveUIs()) {
            names.push_back(view->Name());
        }
        return names;
    }

    // Names run from the oldest entry to the current screen, and a screen may occur more than
    // once.
    std::vector<std::string> History() const {
        std::vector<std::string> names;
        for (const auto& entry : root->ScreenHistory()) {
            names.push_back(entry.screen->Name());
        }
        return names;
    }

    // The body of a destructor runs before the members are destroyed, so a hook called while the
    // engine quits still finds the story.
    ~NavigationTest() override { engine->Quit(); }

    std::string story;
    kit::Node<GameUIManager> root = ui.With<GameUIManager>();
};

TEST_F(NavigationTest, APlayerClicksThroughScreensAndAPopupAndBack) {
    const auto garage = Add<ScreenBase>("Garage", Transition::Fade);
    const auto shop = Add<ScreenBase>("Shop", Transition::Rise);
    const auto confirm = Add<PopupBase>("Confirm", Transition::Pop);
    const auto shopButton = garage.PrimaryButton("shopButton", "Shop").At(kit::BottomRight);
    const auto buyButton = shop.PrimaryButton("buyButton", "Buy").At(kit::BottomLeft);
    const auto backButton = shop.BackButton().At(kit::TopLeft);
    confirm.Dimmer();
    const auto cancelButton = confirm.Modal("card").PrimaryButton("cancelButton", "Cancel");
    shopButton->Clicked.Add([&] { shop->Open(); });
    buyButton->Clicked.Add([&] { confirm->Show(); });
    backButton->Clicked.Add([&] { root->Back(); });
    cancelButton->Clicked.Add([&] { root->Back(); });
    root->autoOpenScreen = garage;
    Start();

    Click(shopButton);
    Click(buyButton);
    EXPECT_TRUE(confirm->HidingOrHidden()) << "a screen that is still coming in takes no click";
    // Half a second lets a transition finish, after which the same click is accepted.
    RunFor(0.5);
    Click(buyButton);
    RunFor(0.5);
    Click(backButton);
    Click(shopButton);
    RunFor(0.5);
    EXPECT_THAT(Stack(), ElementsAre("Shop", "Confirm")) << "covered and hidden buttons take none either";

    Click(cancelButton);
    RunFor(0.5);
    Click(backButton);
    RunFor(0.5);
    EXPECT_THAT(Stack(), ElementsAre("Garage"));
    // Going back takes the entry for Shop away and adds none for Garage.
    EXPECT_THAT(History(), ElementsAre("Garage"));
    EXPECT_EQ(shop->canvasGroup->alpha, 0.0f);
    EXPECT_TRUE(shop->content->Object().IsActive()) << "an animated hide leaves the content on";
}

TEST_F(NavigationTest, TheStartHidesEveryScreenAndHooksRunInTheirOrder) {
    const auto a = Add<ScreenBase>("A");
    const auto b = Add<ScreenBase>("B");
    const auto hud = Add<OverlayBase>("Hud");
    const auto popup = Add<PopupBase>("P");
    // Hud shows from the start without being asked. It is missing from the stack below although it
    // stays up: CloseAllOverlays leaves it alone, as no hiding hook of it appears in the story.
    hud->alwaysShow = hud->hideFromActiveUis = true;
    root->autoOpenScreen = a;
    Show();
    // Without a transition the hooks run within the call itself, so the story can be compared
    // without running frames. The start hides the screens, then shows Hud, then opens the
    // automatic screen.
    EXPECT_EQ(TakeStory(), "A hidden, B hidden, Hud hovered, Hud showing, Hud shown, A hovered, A showing, A shown");

    popup->Show();
    // The screen beneath loses its hover after the popup's showing hook and before its shown hook.
    EXPECT_EQ(TakeStory(), "P hovered, P showing, A unhovered, P shown");
    root->CloseAllOverlays();
    root->CloseAllPopups();
    EXPECT_EQ(TakeStory(), "P hiding, P unhovered, P hidden, A hovered");
    b->Open();
    // The old screen is hidden completely before the new one gets its first hook.
    EXPECT_EQ(TakeStory(), "A hiding, A unhovered, A hidden, B hovered, B showing, B shown");
    EXPECT_THAT(Stack(), ElementsAre("B"));
}

TEST_F(NavigationTest, BackReturnsWithTheOldDataAndIsRefusedWhereItMustBe) {
    const auto a = Add<ScreenBase>("A");
    const auto b = Add<ScreenBase>("B", Transition::Fade);
    const auto popup = Add<PopupBase>("P");
    Start();
    popup->Show();
    EXPECT_TRUE(Await(root->BackAsync())) << "before any screen";
    a->Open(true, 1);
    // A is the sole entry in the history, so there is nothing to return to.
    EXPECT_FALSE(Await(root->BackAsync()));
    // Back answers true in the same state in which BackAsync has just answered false, so its
    // answer cannot stand in for that one.
    EXPECT_TRUE(root->Back());

    b->Open();
    EXPECT_FALSE(Await(root->BackAsync())) << "in transition";
    RunFor(0.5);
    b->canBack = false;
    EXPECT_FALSE(Await(root->BackAsync()));
    b->canBack = true;
    // A custom action takes the place of the ordinary back: it counts as success when it returns
    // and as failure when it throws. In neither case does the history change.
    b->actions["back"] = [] {};
    EXPECT_TRUE(Await(root->BackAsync()));
    b->actions["back"] = Throw;
    EXPECT_FALSE(Await(root->BackAsync()));
    EXPECT_THAT(History(), ElementsAre("A", "B"));

    // Wiping the view's own copy proves that the 1 read below comes from the history entry.
    a->SetLastShownData({});
    EXPECT_TRUE(Await(root->BackAsync()));
    EXPECT_EQ(std::any_cast<int>(a->LastShownData()), 1);
    b->Open(true);
    // Data passed to the back call takes precedence over the 1 kept in the history.
    Await(root->BackAsync(true, 2));
    EXPECT_EQ(std::any_cast<int>(root->ActiveScreen().data), 2);

    // The history was A alone at this point; opening B now discards it and starts again from B.
    b->rebaseBackHistoryWhenOpened = true;
    b->Open(true);
    EXPECT_THAT(History(), ElementsAre("B"));
}

TEST_F(NavigationTest, ViewsAreFoundByExactClassAndAMissChangesNothing) {
    const auto a = Add<ScreenBase>("A");
    Add<ScreenBase>("Twin");
    Start();
    // Both views have this class, and the first one added is taken. The next call asks for the
    // base class, which no view has exactly: derived views do not count, and A stays open.
    root->SwitchScreen<Probe<ScreenBase>>();
    root->SwitchScreen<ScreenBase>();
    EXPECT_THAT(Stack(), ElementsAre("A"));
    EXPECT_THAT(log.Errors(),
                ElementsAre("UI not found for type: ScreenBase", testing::HasSubstr("Screen switch aborted.")));

    // The view can still be called once its manager is gone, and Open then logs the lack.
    root->DestroyNow();
    a->Open();
    EXPECT_TRUE(log.Contains("has no GameUIManager"));
}

TEST_F(NavigationTest, AThrowingHookLeavesTheStackInStepWithWhatIsVisible) {
    const auto a = Add<ScreenBase>("A");
    const auto popup = Add<PopupBase>("P");
    Start();
    a->Open();
    // Each of the six hooks throws once. Every exception is caught and logged by itself, so the
    // transition goes on and the popup still enters and leaves the stack.
    for (const char* hook : {"hovered", "showing", "shown", "hiding", "unhovered", "hidden"}) {
        popup->actions[hook] = Throw;
    }
    popup->Show();
    EXPECT_THAT(Stack(), ElementsAre("A", "P"));
    popup->Hide();
    EXPECT_THAT(Stack(), ElementsAre("A"));
    EXPECT_THAT(story, testing::EndsWith("A hovered"));
    EXPECT_EQ(log.Count("bad hook"), 6);
    EXPECT_TRUE(log.Contains("Error happened when call OnBeforeShowing: \n"));
}

TEST_F(NavigationTest, AHookThatReversesItsOwnTransitionWins) {
    const auto popup = Add<PopupBase>("P");
    Start();
    // Hide runs inside the Show that called the hook. When control returns to that outer Show, it
    // must not go on to mark the popup as shown.
    popup->actions["showing"] = [&] { popup->Hide(); };
    popup->Show();
    EXPECT_TRUE(popup->HidingOrHidden());
    EXPECT_THAT(Stack(), ElementsAre());

    // The second round begins with the popup already shown, as the first left it. In the "hidden"
    // round the new Show comes from the last hook of the hide, so the outer Hide must not turn the
    // content off afterwards.
    for (const char* hook : {"hiding", "hidden"}) {
        popup->Show();
        popup->actions[hook] = [&] { popup->Show(); };
        popup->Hide();
        EXPECT_TRUE(popup->content->Object().IsActive()) << hook;
        EXPECT_THAT(Stack(), ElementsAre("P")) << hook;
    }
}

TEST_F(NavigationTest, AnAnimationThatNeverReportsIsAbandonedAfterSixUnscaledSeconds) {
    // Steps of 0.25 add up exactly in binary: 23 frames make 5.75 seconds and the 24th reaches the
    // limit of 6.
    frameSeconds = 0.25;
    const auto popup = Add<PopupBase>("P");
    // Claims an animation although the view was added without a transition, so nothing ever
    // reports its end.
    popup->hasTransitionAnimations = true;
    Start();
    // With scaled time at a standstill, the limit can be reached by unscaled time alone.
    Time::SetScale(0.0f);
    popup->Show();
    RunFor(5.75);
    EXPECT_EQ(popup->VisibilityState(), State::Showing);
    RunFor(0.25);
    // Giving up on the animation still completes the transition: the popup ends fully visible, and
    // its shown hook runs.
    EXPECT_EQ(popup->canvasGroup->alpha, 1.0f);
    popup->Hide();
    RunFor(6.0);
    EXPECT_FALSE(popup->content->Object().IsActive());
    EXPECT_EQ(story, "P hovered, P showing, P shown, P hiding, P unhovered, P hidden");
    EXPECT_THAT(log.Errors(), ElementsAre("Show animation timed out: P", "Hide animation timed out: P"));
}

TEST_F(NavigationTest, NeitherAStaleWaitNorItsAnimationOverridesTheLatestTransition) {
    frameSeconds = 0.05;
    const auto mute = Add<PopupBase>("Mute");
    const auto sliding = Add<OverlayBase>("Sliding", Transition::Drop);
    mute->hasTransitionAnimations = true;
    Start();
    // This Show starts a wait for an animation that never reports, and the immediate Hide
    // overtakes it. The loop below lasts over 7 seconds, longer than the limit of 6, so a wait
    // left running would log a timeout or show the popup.
    mute->Show();
    mute->Hide(true);
    for (const bool immediate : {true, false}) {
        sliding->Show(true);
        // The hide has just begun when the next Show comes. Its animation must neither pull the
        // view away nor leave it off its resting place, whether that Show is immediate or
        // animated.
        sliding->Hide();
        RunFrames();
        sliding->Show(immediate);
        RunFor(3.5);
        EXPECT_EQ(sliding->VisibilityState(), State::Showed);
        EXPECT_EQ(sliding->canvasGroup->alpha, 1.0f);
        EXPECT_EQ(sliding->content->AnchoredPosition(), Vec2(0.0f));
    }
    EXPECT_THAT(Stack(), ElementsAre("Sliding"));
    EXPECT_EQ(mute->VisibilityState(), State::Hidden);
    EXPECT_THAT(story,
                testing::Not(testing::AnyOf(testing::HasSubstr("Sliding hidden"), testing::HasSubstr("Mute shown"))));
    EXPECT_THAT(log.Errors(), testing::IsEmpty());
}

TEST_F(NavigationTest, OfOverlappingSwitchesOnlyTheLatestTargetStays) {
    const auto a = Add<ScreenBase>("A", Transition::Fade);
    const auto b = Add<ScreenBase>("B", Transition::Fade);
    const auto c = Add<ScreenBase>("C", Transition::Fade);
    Start();
    a->Open(true);
    // C overtakes this switch three frames in. The task still ends in success, though B neither
    // stays visible nor enters the history.
    const Task<> overtaken = root->SwitchScreenAsync(b);
    RunFrames(3);
    c->Open();
    RunFor(0.5);
    EXPECT_TRUE(overtaken.Succeeded());
    EXPECT_EQ(b->canvasGroup->alpha, 0.0f);
    EXPECT_THAT(Stack(), ElementsAre("C"));
    EXPECT_THAT(History(), ElementsAre("A", "C"));

    root->Back();
    // Comes while the return to A is still running. The history goes from A, C to A and then to A,
    // B.
    b->Open();
    RunFor(0.5);
    // Opening the screen that is already open adds a second entry to the history, while the stack
    // holds it once.
    b->Open();
    RunFor(0.5);
    EXPECT_THAT(Stack(), ElementsAre("B"));
    EXPECT_THAT(History(), ElementsAre("A", "B", "B"));
}

TEST_F(NavigationTest, ASceneMayGoInTheMiddleOfASwitch) {
    const auto a = Add<ScreenBase>("A", Transition::Pop);
    Start();
    const Task<> opening = root->SwitchScreenAsync(a);
    RunFrames();
    Scene::Register("Next", [] { return std::vector<Scene::Step>(); });
    // The switch is waiting for its animation when its scene is replaced. The task has to end with
    // the scene, and no further hook may run on the view.
    Scene::Load("Next");
    Await(opening, 0.1);
    EXPECT_EQ(story, "A hovered, A showing");
}

TEST_F(NavigationTest, TabsFollowTheirButtonsWrapAroundAndReopenOnTheDefault) {
    const auto screen = root.View<TabbedScreenBase>("Options", Transition::None);
    const auto bar = screen.Row("bar").At(kit::Top);
    std::vector<kit::Node<EnhancedButton>> buttons;
    for (const char* name : {"Sound", "Video", "Keys"}) {
        const auto tab = screen.View<TabBase>(name, Transition::None);
        const auto button = buttons.emplace_back(bar.SecondaryButton(name, name)).With<TabButton>();
        button->button = buttons.back();
        button->parentScreen = screen;
        button->targetTab = tab;
        button->activeVisual = button.Highlight("active");
        // The two lists run in parallel: a tab and its button share the same index.
        screen->tabs.emplace_back(*tab);
        screen->tabButtons.emplace_back(*button);
    }
    screen->OnTabChanged.Add([this](const Ref<TabBase>&, const Ref<TabBase>& tab) { story += tab->Name() + " "; });
    Start();

    screen->Open();
    RunFrames();
    // The second click on the same button changes nothing, so "Keys" is reported once for both.
    Click(buttons[2]);
    Click(buttons[2]);
    // The open tab stands in the stack above its screen, yet the screen is what counts as the
    // current view.
    EXPECT_THAT(Stack(), ElementsAre("Options", "Keys"));
    EXPECT_EQ(root->CurrentActiveView(), &*screen);
    EXPECT_TRUE(screen->tabButtons[2]->activeVisual->IsActive() && !screen->tabButtons[0]->IsActive());

    // From Keys, the last tab, the next one wraps to Sound, and from Sound the previous one wraps
    // to Keys. Index 3 is refused with an error and reports no change, and opening the screen
    // again returns to Sound.
    screen->OpenNextTab();
    screen->OpenPreviousTab();
    screen->OpenTabByIndex(3);
    screen->Open();
    EXPECT_EQ(story, "Sound Keys Sound Keys Sound ");
    EXPECT_THAT(log.Errors(), ElementsAre("Tab index 3 is out of range (0-2) in 'Options'"));
}

} // namespace
} // namespace tolvane
