#include "content/screens/PlayerNameplateLayout.h"
#include "engine/canvas/Label.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneObject.h"
#include "multiplayer/ui/PlayerNameplate.h"
#include "support/EngineTest.h"

namespace tolvane {
namespace {

using PlayerNameplateLayoutTest = EngineTest;

TEST_F(PlayerNameplateLayoutTest, EachRunOfTheGameBuildsTheNameplateOfItsOwn) {
    // The game may quit and start again in one process: a name shown after that must not need the first run's objects.
    for (const char* name : {"Ann", "Bob"}) {
        auto& car = SceneObject::Create("Car").AddComponent<PlayerNameplateBehaviour>();
        car.nameplateTemplate = PlayerNameplateTemplate();
        const PlayerNameplate* const shown = car.Show(name);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->nameText->Text(), name);
        RestartEngine();
    }
}

} // namespace
} // namespace tolvane
