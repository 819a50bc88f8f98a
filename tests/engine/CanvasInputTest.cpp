/*
 * Drives a real interface with pointers, keys and typed text, and checks what its controls make of
 * them. Each test builds its nodes, calls Show, feeds input and lets frames run, then reads the
 * recorded clicks or the state of the controls. Layout and drawing order matter throughout, since
 * they decide which control a pointer hits and which button a key presses. The later tests turn to
 * CanvasQuery, which answers what is visible, covered or badly laid out, and hold its answers
 * against the same kind of interface.
 */
#include "engine/canvas/CanvasInput.h"

#include "engine/canvas/CanvasQuery.h"
#include "engine/canvas/CanvasTree.h"
#include "engine/canvas/FadeGroup.h"
#include "engine/canvas/PointerRelay.h"
#include "engine/input/InputFeed.h"
#include "engine/render/Camera.h"
#include "support/CanvasTest.h"

namespace tolvane {
namespace {

using namespace kit;
using testing::ElementsAre;

// Keeps the names of clicked buttons in the order of their clicks, so that one comparison shows
// who answered, how often and in what order. Only buttons passed through Counted are recorded.
class CanvasInputTest : public CanvasTest {
protected:
    Node<EnhancedButton> Counted(const Node<EnhancedButton>& button) {
        // The name is copied into the handler, so recording a click needs nothing from the node
        // handle. Returning the node lets a button be wrapped where it is made.
        button->Clicked.Add([this, name = button->Name()] { clicks.push_back(name); });
        return button;
    }

    // Hands over the record and empties it, so the next check sees only clicks made since.
    std::vector<std::string> TakeClicks() { return std::exchange(clicks, {}); }

    std::vector<std::string> clicks;
};

TEST_F(CanvasInputTest, AClickIsAPressAndAReleaseOnTheSameButton) {
    const auto button = Counted(ui.PrimaryButton("play", "Play"));
    Show();
    const Vec2 center = CenterOf(button);
    // Three presses that must not count: one released elsewhere, one begun elsewhere, and one that
    // ReleaseAll breaks off while the pointer is still on the button.
    Press(center);
    Release({10, 10});
    Press({10, 10});
    Release(center);
    Press(center);
    InputFeed::ReleaseAll();
    RunFrames();
    EXPECT_THAT(clicks, ElementsAre());

    // Any pointer can click, not just the first, as long as the same one presses and releases.
    InputFeed::PointerDown(3, center);
    Release(center, 3);
    EXPECT_THAT(clicks, ElementsAre("play"));
}

TEST_F(CanvasInputTest, ACoveredOrBlockedButtonAnswersNeitherPointerNorKey) {
    const auto below = ui.TouchArea("below");
    const auto group = ui.Group("group").With<FadeGroup>();
    const auto button = Counted(group.PrimaryButton("play", "Play").Key("Return"));
    const auto above = ui.TouchArea("above").Inactive();
    Show();
    // Each entry puts one obstacle in the way and also takes it away again. An entry that failed
    // to undo itself would block the button for those after it. Raising the sort order lifts an
    // area that was made before the button above it.
    const std::function<void(bool)> obstacles[] = {
        [&](bool on) { above.Object().SetActive(on); },
        [&](bool on) { below.SortOrder(on ? 1 : 0); },
        [&](bool on) { group->interactable = !on; },
        [&](bool on) { group->catchesPointer = !on; },
        [&](bool on) { button->SetInteractable(!on); },
        [&](bool on) { group.Masked().Size(on ? 0.0f : 500.0f, 500.0f); },
    };
    for (const auto& obstacle : obstacles) {
        for (const bool isOn : {true, false}) {
            obstacle(isOn);
            Click(button);
            TapKey("Return");
            // A free button answers twice, once to the pointer and once to Return. The number
            // printed on failure is the obstacle's place in the list.
            EXPECT_EQ(TakeClicks().size(), isOn ? 0u : 2u) << &obstacle - obstacles;
            EXPECT_EQ(CanvasQuery::ClickableButtons().empty(), isOn);
        }
    }
}

TEST_F(CanvasInputTest, AKeyPressesOnlyTheTopmostButtonAndOnlyOnceWhileHeld) {
    Counted(ui.BackButton("back"));
    const auto close = Counted(ui.Modal("card").CloseButton("close"));
    // The close button hides itself on its click, which leaves the back button topmost while
    // Escape is still down. That is the moment when a held key could run on to the next button.
    close->Clicked.Add([&] { close.Inactive(); });
    Show();
    // The key is reported down three times with no release between, as a keyboard repeats a held
    // key. Only the first report may press anything.
    for (int repeat = 0; repeat < 3; ++repeat) {
        InputFeed::Key("Escape", true);
        RunFrames();
    }
    InputFeed::Key("Escape", false);
    RunFrames();
    EXPECT_THAT(TakeClicks(), ElementsAre("close"));
    // After a release the key counts as a new press, and now reaches the back button.
    TapKey("Escape");
    EXPECT_THAT(clicks, ElementsAre("back"));
}

TEST_F(CanvasInputTest, AKeyBadgeShowsOnlyOnTheButtonThatTheKeyPresses) {
    const auto offer = Counted(ui.PrimaryButton("offer", "Offer").At(TopLeft).Key("Return"));
    const auto start = Counted(ui.Card("prompt").At(BottomRight).PrimaryButton("start", "Start").Key("return"));
    const auto leave = Counted(ui.PrimaryButton("leave", "Leave").At(BottomLeft).Key("Escape"));
    const auto badgeShown = [](const Node<EnhancedButton>& button) {
        const auto* badge = button.Object().Find("KeyBadge");
        // A badge counts as shown only when fully faded in. One that was never made counts as
        // hidden.
        return badge && badge->GetComponent<FadeGroup>()->alpha == 1.0f;
    };
    Show();
    // Badges fade, so frames must pass before their alpha is at its end value.
    RunFrames(20);
    EXPECT_FALSE(badgeShown(offer));
    EXPECT_TRUE(badgeShown(start)) << "a key is the same key in either case";
    EXPECT_TRUE(badgeShown(leave)) << "each key has its own button";
    TapKey("Return");
    EXPECT_THAT(TakeClicks(), ElementsAre("start"));

    // A disabled button gives up its key, and the one beneath takes over both the key and the
    // badge. Escape belongs to neither of them, so its badge stays.
    start->SetInteractable(false);
    RunFrames(20);
    EXPECT_TRUE(badgeShown(offer));
    EXPECT_FALSE(badgeShown(start));
    EXPECT_TRUE(badgeShown(leave));
    TapKey("Return");
    EXPECT_THAT(TakeClicks(), ElementsAre("offer"));
}

TEST_F(CanvasInputTest, AKeyBadgeFollowsEveryChangeOfWhatItsKeyPresses) {
    // The order of creation is the order of drawing: this group lies beneath the offer, the shelf
    // above it. Moving the start button between the two groups therefore changes which button
    // Return reaches.
    const auto under = ui.Group("under").Fill();
    const auto offer = ui.PrimaryButton("offer", "Offer").At(TopLeft).Key("Return");
    const auto shelf = ui.Group("shelf").Fill().With<FadeGroup>();
    const auto start = shelf.PrimaryButton("start", "Start").At(BottomRight).Key("Return");
    const auto cover = ui.TouchArea("cover").Size(80.0f, 80.0f).At(TopRight);
    const auto popup = ui.Group("popup").Fill().SortOrder(1).Inactive();
    popup.Dimmer();
    const auto confirm = popup.PrimaryButton("confirm", "Confirm").Key("Return");
    const auto badgeShown = [](const Node<EnhancedButton>& button) {
        return button.Object().Find("KeyBadge")->GetComponent<FadeGroup>()->alpha == 1.0f;
    };
    const auto startPlace = start.GetRect().AnchoredPosition();
    // One way to take Return from the start button. Called with true, make applies the change;
    // with false, it must restore the old state exactly, as the changes run one after another on
    // the same interface.
    struct Change {
        const char* what;
        std::function<void(bool)> make;
        const Node<EnhancedButton>* owner; // of Return while the change is made
    };
    const Change changes[]{
        {"hidden", [&](bool on) { start.Object().SetActive(!on); }, &offer},
        {"disabled", [&](bool on) { start->SetInteractable(!on); }, &offer},
        {"its group shut", [&](bool on) { shelf->interactable = !on; }, &offer},
        {"its group faded out", [&](bool on) { shelf->alpha = on ? 0.0f : 1.0f; }, &offer},
        {"moved under the other", [&](bool on) { start.Object().SetParent(on ? &under.Object() : &shelf.Object()); },
         &offer},
        {"drawn first", [&](bool on) { shelf.Object().SetSiblingIndex(on ? 0 : 2); }, &offer},
        {"given another key", [&](bool on) { start->SetShortcutKey(on ? "Space" : "Return"); }, &offer},
        {"a popup opened over it", [&](bool on) { popup.Object().SetActive(on); }, &confirm},
        {"slid off the screen",
         [&](bool on) { start.GetRect().SetAnchoredPosition(startPlace + Vec2(on ? 400.0f : 0.0f, 0.0f)); }, &offer},
        {"covered by something moved over it",
         [&](bool on) {
             Transform& moved = cover.GetRect().GetTransform();
             // The cover is shifted by the gap between its present centre and the wanted one, so
             // its pivot doesn't matter. When undone, it goes to a spot near the top right corner,
             // away from the buttons.
             const Vec2 to = on ? CenterOf(start) : Vec2(1800, 1000);
             moved.SetPosition(moved.Position() + Vec3(to - CenterOf(cover), 0.0f));
         },
         &offer},
    };
    Show();
    RunFrames(20);
    ASSERT_TRUE(badgeShown(start));
    ASSERT_FALSE(badgeShown(offer));
    for (const Change& change : changes) {
        for (const bool isOn : {true, false}) {
            change.make(isOn);
            // Asked at once, before any badge could fade and so change the interface once more.
            CanvasTree::Update();
            // Once a change is undone, Return must come back to the start button, so each entry
            // tests both losing the key and regaining it.
            const Node<EnhancedButton>& owner = isOn ? *change.owner : start;
            EXPECT_EQ(CanvasQuery::ButtonForKey("Return").Get(), &*owner) << change.what << " " << isOn;
            RunFrames(20);
            for (const auto* button : {&offer, &start, &confirm}) {
                // Hidden buttons and those on another key are left out: with Space as its key, the
                // start button may rightly show a badge of its own while the offer holds Return.
                if (button->Object().IsActiveInHierarchy() && (*button)->ShortcutKey() == "Return") {
                    EXPECT_EQ(badgeShown(*button), button == &owner)
                        << change.what << " " << isOn << " " << (*button)->Name();
                }
            }
        }
    }

    // While nothing that a press or a key reaches changes, the badges ask the canvases nothing.
    const auto spinner = ui.Spinner("spinner").At(Top);
    RunFrames(20);
    // The count is taken after the new spinner has settled, since adding it changes the interface.
    // Thirty frames of turning must then leave it as it was, though a transform changes from frame
    // to frame.
    const std::uint64_t walks = CanvasTree::Collections();
    for (int frame = 0; frame < 30; ++frame) {
        spinner.GetRect().GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 12.0f * static_cast<float>(frame)});
        RunFrames();
    }
    EXPECT_EQ(CanvasTree::Collections(), walks);
    EXPECT_TRUE(badgeShown(start));
}

TEST_F(CanvasInputTest, FingersWorkIndependentlyAndEventsRiseToTheNearestHandler) {
    const auto pedal = Counted(ui.RoundButton("pedal", "fire").At(BottomLeft));
    // The relay sits on the group while the touch area inside it is what the finger hits, so the
    // drag has to rise from child to parent to be heard.
    const auto pad = ui.Group("pad").Size(400, 400).With<PointerRelay>();
    pad.TouchArea("surface");
    Vec2 dragged(0.0f);
    pad->Dragged.Add([&](const CanvasPointer& pointer) { dragged += pointer.delta; });
    Show();

    Press(CenterOf(pedal), 0);
    Press(CenterOf(pad), 1);
    Press({1800, 1000}, 2);
    EXPECT_TRUE(CanvasInput::IsPointerOverUi(1));
    EXPECT_FALSE(CanvasInput::IsPointerOverUi(2));
    // The small first move must not be lost: 3 and then 597 make 600. The finger also ends well
    // outside the pad, which is 200 from centre to edge, yet the drag stays with the pad.
    MoveTo(CenterOf(pad) + Vec2(3, 0), 1);
    Release(CenterOf(pad) + Vec2(600, 0), 1);
    EXPECT_EQ(dragged, Vec2(600, 0));
    // The first finger has not moved or lifted, so nothing the second one did may let go of the
    // pedal.
    EXPECT_EQ(pedal->State(), ControlState::Pressed);
    Release(CenterOf(pedal), 0);
    EXPECT_THAT(clicks, ElementsAre("pedal"));
}

TEST_F(CanvasInputTest, AHandlerThatThrowsOrDestroysItsButtonDoesNoHarm) {
    const auto button = ui.PrimaryButton("once", "Once");
    // The handler destroys the button whose event is still being raised, and then throws. The
    // input code must neither touch the dead button afterwards nor let the exception through; it
    // ends up in the log.
    button->Clicked.Add([&] {
        button.Object().DestroyNow();
        throw std::runtime_error("Oops");
    });
    Show();
    Click(button);
    // A further click finds no button to run the handler again, so the error is logged just once.
    Click({960, 540});
    EXPECT_EQ(log.Count("Oops"), 1);
    log.Clear();
}

TEST_F(CanvasInputTest, AListScrollsByDragAndWheelWithoutClickingWhatIsDragged) {
    const auto list = ui.ScrollList("list").Size(400, 400);
    for (int i = 0; i < 10; ++i) {
        Counted(list.Tile(std::to_string(i)).Height(100));
    }
    Show();
    // Height 1 is the top of the list and 0 its bottom. The last tile starts below the viewport,
    // so a query doesn't find it.
    EXPECT_FLOAT_EQ(list->NormalizedPosition().y, 1.0f);
    EXPECT_FALSE(CanvasQuery::Find("9"));

    Drag(CenterOf(list), {0, 150});
    EXPECT_NEAR(list->content->AnchoredPosition().y, 150.0f, 1.0f);
    // From 150 down, a pull of 400 goes past the top. The list gives way beyond 1 while dragged
    // and springs back to it once released.
    Drag(CenterOf(list), {0, -400});
    EXPECT_GT(list->NormalizedPosition().y, 1.01f);
    RunFor(1.5);
    EXPECT_NEAR(list->NormalizedPosition().y, 1.0f, 0.001f);

    MoveTo(CenterOf(list));
    InputFeed::Scroll({0, -30});
    RunFor(1.0);
    EXPECT_NEAR(list->NormalizedPosition().y, 0.0f, 0.001f);
    Click(CanvasQuery::Find("9").value().center);
    // The drags began on tiles too, and those tiles are recorded as well. Only the plain click at
    // the end may show up.
    EXPECT_THAT(clicks, ElementsAre("9"));
}

TEST_F(CanvasInputTest, SlidersAndSwitchesFollowThePointerAndCanBeSetSilently) {
    const auto slider = ui.SliderBar("slider", 0, 10).Width(440);
    const auto toggle = ui.Switch("toggle").At(Top);
    std::vector<float> values;
    slider->ValueChanged.Add([&](float value) { values.push_back(value); });
    toggle->ValueChanged.Add([&](bool isOn) { values.push_back(isOn ? -1.0f : -2.0f); });
    Show();
    slider->SetValueSilently(1);
    toggle->SetOnSilently(true);
    // The middle of the bar is 5. A press 100 to its right gives 7.5, so the handle's centre
    // travels 400 of the bar's 440, a quarter of which is 2.5. Measured over all 440 it would be
    // 7.27.
    Press(CenterOf(slider) + Vec2(100, 0));
    EXPECT_EQ(slider->handleRect->ScreenRect().Center(), CenterOf(slider) + Vec2(100, 0));
    Release({1900, 0});
    Click(toggle);
    // The release far to the right stops at the maximum of 10. The switch was already on, so its
    // click turns it off, recorded as -2. Neither silent change appears.
    EXPECT_THAT(values, ElementsAre(7.5f, 10.0f, -2.0f));
}

TEST_F(CanvasInputTest, AFieldEditsWholeCharactersWithinItsLimitAndKeepsTheKeyboard) {
    const auto field = ui.Field("name");
    Counted(ui.BackButton("back"));
    field->characterLimit = 5;
    // Returning a null character refuses the typed one, so the exclamation mark never enters the
    // text.
    field->validator = [](const std::string&, int, char32_t c) { return c == U'!' ? U'\0' : c; };
    std::vector<std::string> ended;
    field->EditEnded.Add([&](const std::string& text) { ended.push_back(text); });
    Show();
    // Typed before the field is clicked, so it must go nowhere.
    Type("unheard");
    Click(field);
    Type("aö!\tc");
    // The text is now "aöc", the tab having been dropped. Left puts the caret before the c, and
    // Backspace takes away the whole ö, though it is two bytes in UTF-8. That leaves "ac" with the
    // caret in between.
    TapKey("Left");
    TapKey("Backspace");
    // The first character counts as two towards the limit, as it does in UTF-16. With a, x and c
    // that makes 5, so y and z are refused.
    Type("\U0001F697xyz");
    EXPECT_TRUE(Input::IsKeyboardCaptured());
    // While the field has the keyboard, Escape ends the edit and goes no further. Otherwise the
    // back button would be clicked as well.
    TapKey("Escape");
    EXPECT_THAT(ended, ElementsAre("a\U0001F697xc"));
    EXPECT_THAT(clicks, ElementsAre());
    field->SetTextSilently("<b>x");
    EXPECT_EQ(field->label->PlainText(), "<b>x") << "tags are shown as typed, not obeyed";

    field->isPassword = true;
    Click(field);
    EXPECT_EQ(field->label->Text(), "••••");
    // The field is destroyed in the middle of an edit. It must give the keyboard back, or
    // shortcuts would stay dead with no field left to release them.
    field.Object().DestroyNow();
    EXPECT_FALSE(Input::IsKeyboardCaptured());
}

TEST_F(CanvasInputTest, AFieldThatSelectsAllOnEditReplacesItsTextWithWhatIsTyped) {
    const auto field = ui.Field("plate");
    field->selectsAllOnEdit = true;
    field->SetTextSilently("OLD");
    Show();
    Click(field);
    EXPECT_EQ(field->selection->opacity, 1.0f);
    // The first character replaces the whole selection and ends it, so further typing would add to
    // the text as usual.
    Type("n");
    EXPECT_EQ(field->Text(), "n");
    EXPECT_EQ(field->selection->opacity, 0.0f);
    TapKey("Escape");

    Click(field);
    TapKey("Backspace");
    EXPECT_EQ(field->Text(), "");
    TapKey("Escape");

    field->SetTextSilently("OLD");
    Click(field);
    // End drops the selection without touching the text and leaves the caret behind the last
    // letter, where the new ones go.
    TapKey("End");
    Type("er");
    EXPECT_EQ(field->Text(), "OLDer") << "a caret key keeps the text";
}

TEST_F(CanvasInputTest, QueriesSeeWhatAPlayerSees) {
    const auto play = ui.PrimaryButton("playButton", "Play");
    ui.Text("tagged", "<b>Gold</b>").At(Top);
    ui.Text("typed", "<b>Ava").Verbatim().At(Bottom);
    ui.Text("faded", "Faded").With<FadeGroup>()->alpha = 0.0f;
    ui.Text("outside", "Outside").At(Left, -500, 0);
    const auto dimmer = ui.Dimmer().Inactive();
    Show();
    // Texts come with their tags removed unless they are set verbatim. One faded to nothing and
    // one beyond the screen's edge are left out.
    EXPECT_THAT(CanvasQuery::VisibleTexts(), ElementsAre("Play", "Gold", "<b>Ava"));
    // A target is found by its object's name or by the text it shows, and the text in either case.
    for (const char* name : {"playButton", "PLAY"}) {
        const CanvasQuery::Target target = CanvasQuery::Find(name).value();
        EXPECT_EQ(target.object, &play.Object());
        EXPECT_FALSE(target.isCovered);
    }
    dimmer.Object().SetActive(true);
    // A covered target is still found, but marked as such, so a caller must look at isCovered
    // before it clicks.
    EXPECT_TRUE(CanvasQuery::Find("playButton")->isCovered);
    EXPECT_TRUE(CanvasQuery::Find("Gold")->isCovered);
    EXPECT_EQ(CanvasQuery::HitAt(CenterOf(play)), &dimmer.Object());
}

TEST_F(CanvasInputTest, TheLayoutsFaultsAreWhatHidesCutsOrShrinksWhatAPlayerReadsOrPresses) {
    ui.PrimaryButton("playButton", "Play").At(BottomRight);
    ui.Text("title", "Garage").At(Top);
    const auto list = ui.ScrollList("list").Size(300, 200).At(Left);
    for (int i = 0; i < 5; ++i) {
        list.Tile(std::to_string(i)).Height(100); // cut by its viewport, as a list is
    }
    // Lets the pointer through, so the button beneath could still be pressed. It counts as a fault
    // all the same, because the player can't read the button.
    const auto cover = ui.Panel("cover").Size(300, 100).At(BottomRight).PassThrough().Inactive();
    const auto sticking = ui.Text("sticking", "Out").At(Right, -30, 0).Inactive();
    // Squeezed by a box too small for it; a tag can't set a text that small.
    const auto fine = ui.Text("fine", "fine print").FontSize(10.0f).Size(20, 20).At(TopLeft).Inactive();
    const auto dimmer = ui.Dimmer().Inactive();
    Show();
    EXPECT_THAT(CanvasQuery::LayoutFaults(), testing::IsEmpty());

    // Faults are switched on one at a time and off again, as the match expects exactly one message
    // each time.
    cover.Object().SetActive(true);
    EXPECT_THAT(CanvasQuery::LayoutFaults(), ElementsAre(testing::HasSubstr("playButton is covered by")));
    cover.Object().SetActive(false);
    sticking.Object().SetActive(true);
    EXPECT_THAT(CanvasQuery::LayoutFaults(), ElementsAre(testing::HasSubstr("sticking is cut by the screen's edge")));
    sticking.Object().SetActive(false);
    fine.Object().SetActive(true);
    EXPECT_THAT(CanvasQuery::LayoutFaults(), ElementsAre(testing::HasSubstr("fine is drawn at")));
    fine.Object().SetActive(false);

    // The button is covered just as before. Only the dimmer on top makes the difference.
    cover.Object().SetActive(true);
    dimmer.Object().SetActive(true);
    EXPECT_THAT(CanvasQuery::LayoutFaults(), testing::IsEmpty()) << "all of it is set aside under a popup's dimmer";
}

TEST_F(CanvasInputTest, ACaptionInTheWorldGivesWayToWhatTheScreenPaintsOverIt) {
    SceneObject::Create("Camera").AddComponent<Camera>(); // at the origin, looking along +Z
    SceneObject& sign = SceneObject::Create("Sign");
    sign.GetTransform().SetPosition({0.0f, 0.0f, 10.0f});
    const Node<Canvas> board = WorldCanvas(sign, {400.0f, 100.0f}, 2.0f);
    Box(sign).Text("caption", "Car park");
    // Both signs stand ten units ahead, near the middle of the view, so the panel covers them
    // alike. They differ only in whether they give way.
    SceneObject& plate = SceneObject::Create("Plate"); // lettering on a car, hidden as the car is
    plate.GetTransform().SetPosition({0.3f, 0.0f, 10.0f});
    const Node<Canvas> lettering = WorldCanvas(plate, {400.0f, 100.0f}, 1.0f);
    lettering->givesWayToScreen = false;
    Box(plate).Text("plateText", "AB 123");
    const auto panel = ui.Panel("panel").Size(300, 200).Inactive(); // in the middle, where the sign is seen
    const auto dimmer = ui.Dimmer().Inactive();
    Show();
    RunFrames(12);
    EXPECT_THAT(CanvasQuery::LayoutFaults(), testing::IsEmpty());
    EXPECT_EQ(board->clearOfScreen, 1.0f);

    panel.Object().SetActive(true);
    // Asked before a frame has run, while the caption is still fully drawn. Once it has faded out,
    // nothing is left to be cut off and the fault goes.
    EXPECT_THAT(CanvasQuery::LayoutFaults(), ElementsAre(testing::HasSubstr("caption in the world is drawn under")));
    RunFrames(12);
    EXPECT_EQ(board->clearOfScreen, 0.0f) << "faded out within a fifth of a second";
    // The lettering stays as it is and is not reported either, since it was told not to give way.
    EXPECT_EQ(lettering->clearOfScreen, 1.0f);
    EXPECT_THAT(CanvasQuery::LayoutFaults(), testing::IsEmpty());

    panel.Object().SetActive(false);
    dimmer.Object().SetActive(true);
    RunFrames(12);
    EXPECT_EQ(board->clearOfScreen, 1.0f) << "back once the panel went; the world is meant to show under a dimmer";
    // Moved 400 away from the middle, the panel is active again but no longer overlaps the sign.
    // What counts is overlap on the screen, not that a panel is open.
    panel.GetRect().SetAnchoredPosition({0.0f, 400.0f});
    panel.Object().SetActive(true);
    RunFrames(12);
    EXPECT_EQ(board->clearOfScreen, 1.0f) << "nor does a panel elsewhere on the screen hide it";
}

} // namespace
} // namespace tolvane
