/*
 * Plays through popups, toasts, overlays and chips as a user would, with clicks and key taps, and
 * checks what is then on the canvas. Widgets are looked up by name through `CanvasQuery`, so the
 * names given while building a screen are what the later steps depend on. `RunFor` lets the
 * opening and closing animations finish before a state is judged. Several tests repeat their
 * steps, because views and popups are used again after they close.
 */
#include "content/screens/RuntimeUiTemplates.h"
#include "content/screens/Views.h"
#include "engine/canvas/CanvasImage.h"
#include "engine/canvas/CanvasQuery.h"
#include "engine/canvas/Sprite.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "support/CanvasTest.h"
#include "ui/runtime/PopupBuilder.h"
#include "ui/runtime/RuntimeUI.h"

namespace tolvane {
namespace {

using namespace kit;
using testing::Contains;

class ScreenKitTest : public CanvasTest {
protected:
    // The test framework builds a new fixture for each test, so the runtime UI is registered
    // before every test body.
    ScreenKitTest() { RegisterRuntimeUi(); }

    // `value()` throws when nothing has that name, so a missing widget fails the test instead of
    // sending the click nowhere.
    void ClickOn(std::string_view name) { Click(CanvasQuery::Find(name).value().center); }
    static Rect BoxOf(std::string_view name) {
        return Box(*CanvasQuery::Find(name).value().object).GetRect().ScreenRect();
    }
};

TEST_F(ScreenKitTest, APopupOpensOverItsScreenAndClosesByKeyDuringAPause) {
    const auto manager = MakeUi(ui.Object());
    const auto popup = manager.View<PopupBase>("Popup", Transition::Pop);
    popup.Dimmer();
    const auto card = popup.Modal("card");
    card.CloseButton()->Clicked.Add([&] { popup->Hide(false); });
    const auto screen = manager.View<ScreenBase>("Screen", Transition::Rise);
    screen.PrimaryButton("openButton", "Open").At(BottomRight)->Clicked.Add([&] { popup->Show(false, {}); });
    manager->autoOpenScreen = screen;
    // Game time stands still from here on, so the popup can reach its full size only if its
    // animation does not depend on scaled time.
    Time::SetScale(0.0f);
    Show();

    // The second visit shows that closing left both the popup and its button fit for use again.
    for (int visit = 0; visit < 2; ++visit) {
        ClickOn("openButton");
        // Straight after the click the card is still growing; 0.4 s later it must be at exactly
        // its full scale.
        EXPECT_LT(card->GetTransform().LocalScale().x, 1.0f);
        RunFor(0.4);
        EXPECT_EQ(card->GetTransform().LocalScale(), math::One);
        EXPECT_EQ(manager->CurrentActiveView(), &*popup);
        EXPECT_TRUE(CanvasQuery::Find("openButton")->isCovered);

        TapKey("Escape");
        RunFor(0.3);
        EXPECT_FALSE(CanvasQuery::Find("closeButton"));
    }
    // Closing only hides the popup: the manager still returns the same object.
    EXPECT_EQ(manager->GetPopup<PopupBase>(), &*popup);
}

TEST_F(ScreenKitTest, TheBlockerAndTheLoadingOverlayTakeClicksAndAToastDoesNot) {
    int clicks = 0;
    // The tile fills the canvas, so a click at any place reaches it unless something above takes
    // the click.
    const auto button = ui.Tile("everywhere").Fill();
    button->Clicked.Add([&] { ++clicks; });
    Show();
    RuntimeUI::ShowToast("Saved");
    RunFor(0.6);
    // Clicks the middle of the toast; the count rises to 1 only if the toast lets the click
    // through to the tile.
    ClickOn("Saved");
    EXPECT_EQ(clicks, 1);

    // The blocker is lifted before the loading overlay appears, so each has to stop a click by
    // itself. The count stays at 1 through both.
    RuntimeUI::BlockScreen();
    Click(button);
    RuntimeUI::UnblockScreen();
    RuntimeUI::ShowLoading();
    Click(button);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScreenKitTest, AChipWhoseTextIsHiddenGoesWholeAndItsRowClosesUp) {
    const auto row = ui.Row("row", 12.0f).At(Center);
    row.Text("value", "339 Nm");
    const auto gain = row.Chip("gain", "+19", theme::Green);
    Show();
    const float withGain = BoxOf("row").width;
    // `gain.Object()` is the drawn pill, while `gain->Object()` is the text in it. Only the text
    // is switched below, and the pill has to follow.
    const auto pill = gain.Object().GetComponent<CanvasImage>();

    for (int visit = 0; visit < 2; ++visit) {
        gain->Object().SetActive(false);
        RunFrames(1);
        EXPECT_FALSE(pill->IsEnabled()) << "no empty pill is drawn";
        // The row must lose the pill's width and not just its text.
        EXPECT_LT(BoxOf("row").width, withGain - 40.0f);
        gain->Object().SetActive(true);
        RunFrames(1);
        EXPECT_TRUE(pill->IsEnabled());
        // Exact equality, so that hiding and showing again leaves no drift in the layout.
        EXPECT_EQ(BoxOf("row").width, withGain);
    }
}

TEST_F(ScreenKitTest, LongMessagesStayOnEveryScreenAndAreShownAsWritten) {
    // Read as markup, the tag would make the text enormous. It has to appear as plain characters
    // instead.
    std::string message = "<size=900>Ava";
    for (int i = 0; i < 12; ++i) {
        message += " left the room";
    }
    // A wide, a nearly square and a very wide screen, since a layout that holds on one shape can
    // overflow on another.
    for (const IVec2& screen : {IVec2(1280, 720), IVec2(1024, 768), IVec2(2560, 1080)}) {
        Screen::SetSize(screen);
        std::string chosen;
        PopupBuilder::Build("No Internet Connection", message)
            .AddActionButton("Retry")
            .AddActionButton("Quit", [&] { chosen = "Quit"; })
            .Show();
        RuntimeUI::ShowToast(message);
        RunFor(0.6);
        // Once in the popup and once in the toast, with the tag still in the text.
        EXPECT_THAT(CanvasQuery::VisibleTexts(), Contains(message).Times(2));
        for (const char* name : {"Card", "Handle"}) {
            // On the 1280 by 720 screen this allows a width below 768 and asks for a y above 72.
            EXPECT_LT(BoxOf(name).width, 0.6f * screen.x) << name;
            EXPECT_GT(BoxOf(name).y, 0.1f * screen.y) << name;
        }
        ClickOn("Quit");
        EXPECT_EQ(chosen, "Quit");
    }
}

TEST_F(ScreenKitTest, AMessageOffersItsWayBackAndItsMainActionAsEveryCardDoes) {
    // The same pooled popup shows one message after another, and each button takes the look of its place.
    struct Message {
        std::vector<std::string> actions;
        std::vector<std::string> keys; // that press them in turn, "" for none
        std::vector<std::string_view> icons;
    };
    // The last action is the main one and takes Return; the first of several takes Escape; one in
    // between gets no key. A lone action is therefore the main one, as "Quit" shows.
    const Message messages[] = {
        {{"Back", "Retry"}, {"Escape", "Return"}, {"arrow-left", "refresh"}},
        {{"Quit"}, {"Return"}, {"power"}},
        {{"Not now", "Back", "Retry"}, {"Escape", "", "Return"}, {"", "arrow-left", "refresh"}},
    };
    Show();
    for (const Message& message : messages) {
        std::string chosen;
        PopupBuilder popup = PopupBuilder::Build("Connection lost", "The room server stopped answering.");
        for (const std::string& action : message.actions) {
            popup.AddActionButton(action, [&chosen, action] { chosen = action; });
        }
        popup.Show();
        RunFor(0.4);
        EXPECT_NE(CanvasQuery::Find("Text_Title")->object->Parent()->Find("Icon"), nullptr) << "an icon by the title";
        for (std::size_t i = 0; i < message.actions.size(); ++i) {
            const std::string& action = message.actions[i];
            SceneObject& button = *CanvasQuery::Find(action).value().object;
            const bool isMain = i + 1 == message.actions.size();
            EXPECT_EQ(button.GetComponent<CanvasImage>()->color, isMain ? theme::Gold : theme::Raised) << action;
            EXPECT_EQ(button.GetComponent<EnhancedButton>()->ShortcutKey(), message.keys[i]) << action;
            const SceneObject& icon = *button.Find("Icon");
            // The icon object exists even on a button without an icon and is only switched off.
            // "Not now" checks this, as it takes the first place after messages that had an icon
            // there.
            EXPECT_EQ(icon.IsActive(), !message.icons[i].empty()) << action;
            if (!message.icons[i].empty()) {
                EXPECT_EQ(icon.GetComponent<CanvasImage>()->sprite, Sprite::Icon(message.icons[i])) << action;
            }
        }
        EXPECT_THAT(CanvasQuery::LayoutFaults(), testing::IsEmpty()) << message.actions.size() << " actions";
        // Also closes the popup, so the next message starts from a hidden one.
        TapKey("Return");
        RunFor(0.4);
        EXPECT_EQ(chosen, message.actions.back()) << "Enter presses the main action";
        EXPECT_FALSE(CanvasQuery::Find("Text_Title")) << "and closes the message";
    }
}

} // namespace
} // namespace tolvane
