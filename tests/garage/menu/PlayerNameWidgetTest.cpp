#include "garage/menu/PlayerNameWidget.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/TextField.h"
#include "engine/scene/SceneObject.h"
#include "shell/save/SaveManager.h"
#include "support/JourneyTest.h"

namespace tolvane {
namespace {

/// The name chip on the garage's menu, and the card that it opens.
class PlayerNameWidgetTest : public JourneyTest {
protected:
    static constexpr std::string_view TooShort = "Name must be at least 3 characters";

    void SetUp() override {
        StartInGarage();
        SaveManager::TrySetPlayerName("Starter");
        game->Run(0.1);
    }

    PlayerNameWidget& Widget() const { return *game->Find("PlayerNameWidget").at(0)->GetComponent<PlayerNameWidget>(); }
    std::string FieldText() const { return Widget().nameInput->Text(); }
    std::string ChipText() const { return Widget().chipNameText->Text(); }

    void Open() {
        game->Click("chipButton");
        game->Run(0.4);
        ASSERT_TRUE(Widget().IsPanelOpen());
    }

    /// Replaces the field's text by typing, and ends the edit with that key: Enter also saves, Escape only ends it.
    void TypeName(std::string_view text, std::string_view endKey = "Return") {
        game->Click("nameInput");
        game->PressKey("End");
        for (int i = 0; i < SaveManager::PlayerNameMaxLength + 2; ++i) {
            game->PressKey("Backspace");
        }
        game->Type(text);
        game->RunFrame();
        game->PressKey(endKey);
    }
};

struct SaveCase {
    std::string typed;
    std::optional<std::string> stored; // none: refused
};

class SavingAName : public PlayerNameWidgetTest, public testing::WithParamInterface<SaveCase> {};

// One Enter both ends the typing and saves, as the Save button does.
TEST_P(SavingAName, StoresTheCleanedNameOrRefusesOneTooShort) {
    Open();
    TypeName(GetParam().typed);
    game->Run(0.2);
    if (GetParam().stored) {
        EXPECT_EQ(SaveManager::PlayerName(), *GetParam().stored);
        EXPECT_EQ(ChipText(), *GetParam().stored);
        EXPECT_TRUE(game->ShowsText("Name updated"));
        EXPECT_FALSE(Widget().IsPanelOpen());
    } else {
        EXPECT_EQ(SaveManager::PlayerName(), "Starter");
        EXPECT_TRUE(game->ShowsText(TooShort));
        EXPECT_TRUE(Widget().IsPanelOpen());
    }
}

INSTANTIATE_TEST_SUITE_P(Each, SavingAName,
                         testing::Values(SaveCase{"  ab", std::nullopt},               // leading blanks are dropped
                                         SaveCase{"Road  Star", "Road Star"},          // one blank between words
                                         SaveCase{"Ace-_1!é#", "Ace_1"},               // typing refuses the rest
                                         SaveCase{"abcdefghijklmnop", "abcdefghijkl"}, // the field stops at 12
                                         SaveCase{"Nine Lives ", "Nine Lives"}));

TEST_F(PlayerNameWidgetTest, TypingRefusesWhatNoNameMayHold) {
    Open();
    game->Click("nameInput");
    game->PressKey("End");
    game->Type("-!é# _9");
    game->RunFrame();
    EXPECT_EQ(FieldText(), "Starter _9");
}

TEST_F(PlayerNameWidgetTest, EndingAnEditTrimsTheFieldUnlessTooLittleIsLeft) {
    Open();
    TypeName("Road Star  ", "Escape");
    EXPECT_EQ(FieldText(), "Road Star");
    TypeName("x ", "Escape");
    EXPECT_EQ(FieldText(), "x ");
    EXPECT_TRUE(Widget().IsPanelOpen());
    EXPECT_EQ(SaveManager::PlayerName(), "Starter");
}

TEST_F(PlayerNameWidgetTest, SavingTheSameNameOnlyClosesTheCard) {
    Open();
    game->Click("saveButton");
    game->Run(0.2);
    EXPECT_FALSE(Widget().IsPanelOpen());
    EXPECT_FALSE(game->ShowsText("Name updated"));
}

TEST_F(PlayerNameWidgetTest, ARandomNameIsOnlyAProposalUntilSaved) {
    Open();
    game->Click("randomButton");
    game->RunFrame();
    EXPECT_NE(FieldText(), "Starter");
    EXPECT_TRUE(SaveManager::SanitizePlayerName(FieldText()));
    game->PressKey("Escape");
    game->Run(0.2);
    EXPECT_FALSE(Widget().IsPanelOpen());
    EXPECT_EQ(SaveManager::PlayerName(), "Starter");

    Open();
    EXPECT_EQ(FieldText(), "Starter"); // what was typed or proposed is dropped
    // Beside the card, where only the dimmed background is.
    for (const PointerPhase phase : {PointerPhase::Down, PointerPhase::Up}) {
        game->Finger(Pointer::MouseId, phase, {40.0f, 400.0f});
        game->RunFrame();
    }
    EXPECT_FALSE(Widget().IsPanelOpen());
}

TEST_F(PlayerNameWidgetTest, TheChipFollowsAResetOfTheSave) {
    EXPECT_EQ(ChipText(), "Starter");
    SaveManager::ResetAll();
    game->RunFrame();
    EXPECT_NE(ChipText(), "Starter");
    EXPECT_EQ(ChipText(), SaveManager::PlayerName());
}

} // namespace
} // namespace tolvane
