#include "engine/canvas/Label.h"
#include "engine/core/Format.h"
#include "gameplay/goals/MicroGoalCardWidget.h"
#include "gameplay/goals/MicroGoalDefinition.h"
#include "gameplay/goals/MicroGoalManager.h"
#include "gameplay/milestones/DistanceMilestoneManager.h"
#include "gameplay/minimap/MinimapWidget.h"
#include "shell/format/DistanceFormat.h"
#include "shell/save/SaveManager.h"
#include "support/JourneyTest.h"
#include "vehicles/behaviours/MainVehicleBehaviour.h"
#include "vehicles/damage/VehicleDamageReceiver.h"

#include <cmath>

namespace tolvane {
namespace {

/// The HUD is built once and outlives every city it is shown over: what it shows must come from the city of this
/// visit, not from the first one.
class ReturnVisits : public JourneyTest {
protected:
    void VisitTheCity() {
        DriveIntoCity();
        SetRatingAside();
        game->Run(5.0); // the goals arrive after a start delay
    }

    /// The text of the active object of that name, or of its first label.
    std::string TextOf(std::string_view name) const {
        const std::vector<SceneObject*> found = game->Find(name);
        const Label* label = found.size() == 1 ? found.front()->GetComponentInChildren<Label>() : nullptr;
        if (!label) {
            ADD_FAILURE() << "no one label called " << name;
            return {};
        }
        return label->Text();
    }

    /// Card i shows the goal of slot i, with its seconds left.
    void ExpectCardsShowTheGoalsThatRun(std::string_view when) const {
        SCOPED_TRACE(std::string(when));
        const Ref<MicroGoalManager> goals = MicroGoalManager::Current();
        ASSERT_TRUE(goals);
        int shown = 0;
        for (int slot = 0; slot < goals->SlotCount(); ++slot) {
            MicroGoalPtr goal;
            float progress = 0.0f;
            int seconds = 0;
            if (!goals->TryGetActiveGoal(slot, goal, progress, seconds)) {
                continue;
            }
            const std::vector<SceneObject*> cards = game->Find(fmt::format("slot{}", slot));
            ASSERT_THAT(cards, testing::SizeIs(1));
            const MicroGoalCardWidget& card = *cards.front()->GetComponent<MicroGoalCardWidget>();
            ASSERT_TRUE(card.cardRoot->IsActiveInHierarchy()) << "slot " << slot;
            EXPECT_EQ(card.labelText->Text(), goal->BuildLabel()) << "slot " << slot;
            EXPECT_EQ(card.timerText->Text(), fmt::format("{}s", seconds)) << "slot " << slot;
            ++shown;
        }
        EXPECT_GT(shown, 0);
    }

    Vec2 MapOffset() const { return MinimapWidget::Instance()->mapImage->GetRect().AnchoredPosition(); }
};

TEST_F(ReturnVisits, OnTheThirdVisitTheHudFollowsPlayAsOnTheFirst) {
    StartInGarage();
    for (int visit = 1; visit < 3; ++visit) {
        VisitTheCity();
        GoHome();
    }
    VisitTheCity();
    ExpectCardsShowTheGoalsThatRun("on arrival");
    game->Run(12.0); // standing still: the timers run down
    ExpectCardsShowTheGoalsThatRun("after standing still");

    const Vec2 mapBefore = MapOffset();
    game->Key("w", true);
    game->Run(4.0);
    game->PressKey("f");
    game->Run(4.0);
    game->Key("w", false);
    game->Run(2.0);
    ExpectCardsShowTheGoalsThatRun("after driving");
    EXPECT_GT(glm::distance(MapOffset(), mapBefore), 1.0f) << "the map moves under the car";
    EXPECT_LT(SaveManager::NitroCount(), SaveManager::DefaultNitro);
    EXPECT_EQ(TextOf("nitroCount"), fmt::format("{}", SaveManager::NitroCount()));
    const float km = DistanceMilestoneManager::LiveDistanceKm();
    ASSERT_GT(km, 0.0f);
    EXPECT_THAT(TextOf("progressText"), testing::StartsWith(DistanceFormat::Km(std::round(km * 100.0) / 100.0)));

    VehicleDamageReceiver& damage = *game->Car()->damageReceiver;
    damage.ApplyEngineDamage(30.0f);
    SaveManager::AddGolds(2'500); // as a reward pays
    game->Run(3.0);
    EXPECT_EQ(TextOf("healthText"), fmt::format("{}", static_cast<int>(std::nearbyint(damage.EngineHealth()))));
    EXPECT_LT(damage.EngineHealth(), 100.0f);
    EXPECT_EQ(TextOf("goldWidget"), Format::Grouped(SaveManager::Gold()));
}

} // namespace
} // namespace tolvane
