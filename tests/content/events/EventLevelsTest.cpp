#include "content/events/EventLevels.h"
#include "content/city/City.h"
#include "content/events/EventPieces.h"
#include "engine/physics/Physics.h"
#include "engine/scene/ObjectTemplate.h"
#include "gameplay/events/EventLevelContainer.h"
#include "support/EngineTest.h"

#include <fmt/format.h>

namespace tolvane {
namespace {

class EventLevelsTest : public EngineTest {
protected:
    EventLevelsTest() { EventLevels::Register(); }

    City city = BuildCity();
};

/// The levels lie in the city as it stands: every piece on the ground, and the gates and ramps clear of its buildings.
TEST_F(EventLevelsTest, EveryPieceStandsOnTheGroundAndTheSolidOnesInTheOpen) {
    const auto levels = EventLevelContainer::Instance();
    ASSERT_TRUE(levels);
    const std::shared_ptr<ObjectTemplate> cone = EventPieces::Cone();
    for (const EventType type : {EventType::TimeTrial, EventType::JumpChallenge}) {
        for (const std::shared_ptr<LevelData>& level : *levels->ListFor(type)) {
            for (const LevelPlacement& placement : level->Placements()) {
                const Vec3 at = placement.WorldPosition();
                const std::string where = fmt::format("{} at {:.0f}, {:.0f}", level->name, at.x, at.z);
                const auto ground = Physics::CastLine(at + math::Up * 1.0f, at + math::Down * 0.6f);
                ASSERT_TRUE(ground) << where;
                EXPECT_NEAR(ground->point.y, at.y, 0.3f) << where;
                if (placement.Template() != cone) {
                    // Nothing stands where the car is meant to drive through or over.
                    const Pose pose{at + math::Up * 1.6f, placement.WorldRotation()};
                    EXPECT_FALSE(Physics::OverlapsBox(pose, {2.0f, 1.0f, 1.0f})) << where;
                }
            }
        }
    }
}

} // namespace
} // namespace tolvane
