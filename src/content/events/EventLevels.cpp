#include "content/events/EventLevels.h"

#include "content/city/CityPlan.h"
#include "content/events/EventPieces.h"
#include "engine/core/Assets.h"
#include "engine/core/Json.h"
#include "gameplay/events/EventLevelContainer.h"

#include <fmt/format.h>

namespace tolvane::EventLevels {
namespace {

/// What `assets/events/levels.json` says of a level; where it lies comes from the city's plan.
struct LevelSpec {
    std::string course; // a time trial's: the name of one of the plan's courses
    std::string strip;  // a jump challenge's: the name of the start of one of the plan's strips
    int winRewardGold = 2000;
    float timeLimitSeconds = 30.0f;
    std::vector<float> jumps;  // m from the start to the foot of each ramp
    float finishAfter = 80.0f; // m from the last lip to the finish

    void Describe(Fields& field) {
        field("course", course);
        field("strip", strip);
        field("winRewardGold", winRewardGold);
        field("timeLimitSeconds", timeLimitSeconds);
        field("jumps", jumps);
        field("finishAfter", finishAfter);
    }
};

struct LevelTable {
    std::vector<LevelSpec> timeTrials;
    std::vector<LevelSpec> jumpChallenges;

    void Describe(Fields& field) {
        field("timeTrials", timeTrials);
        field("jumpChallenges", jumpChallenges);
    }
};

constexpr float CheckpointSpacing = 110.0f; // m along a course
constexpr float CornerTurn = 30.0f;         // degrees of turn that count as a corner
constexpr float BarrierGap = 9.0f;          // m from a lip to the row of barriers that must be jumped

float YawOf(const Vec3& direction) {
    return math::Yaw(direction);
}

void Place(LevelData& level, const std::shared_ptr<ObjectTemplate>& piece, const Vec3& position, float yaw) {
    level.placements.emplace_back(piece, position, Vec3(0.0f, yaw, 0.0f), Vec3(1.0f));
}

/// Gate at the first point, arch at the last, rings along the way and cones on the outside of each corner.
LevelData TimeTrial(const TrialCourse& course) {
    LevelData level;
    level.name = course.name;
    level.eventType = EventType::TimeTrial;
    const std::vector<Vec3>& line = course.line;
    Place(level, EventPieces::StartGate(), line.front(), YawOf(line[1] - line[0]));

    float along = 0.0f;
    float nextRing = CheckpointSpacing;
    for (std::size_t i = 1; i < line.size(); ++i) {
        const Vec3 step = line[i] - line[i - 1];
        const float length = glm::length(step);
        for (; nextRing < along + length && length > 0.0f; nextRing += CheckpointSpacing) {
            Place(level, EventPieces::Checkpoint(), line[i - 1] + step * ((nextRing - along) / length), YawOf(step));
        }
        along += length;
        if (i + 1 < line.size()) {
            const Vec3 out = line[i + 1] - line[i];
            const float turn = math::SignedAngle(step, out, math::Up);
            if (std::abs(turn) > CornerTurn) {
                // The outside of the bend lies to the left of a right turn.
                const Vec3 bisector = glm::normalize(glm::normalize(step) - glm::normalize(out));
                for (int cone = -1; cone <= 1; ++cone) {
                    const Vec3 side = glm::cross(math::Up, bisector);
                    Place(level, EventPieces::Cone(),
                          line[i] + bisector * (course.halfWidth + 1.0f) + side * (1.4f * static_cast<float>(cone)),
                          0.0f);
                }
            }
        }
    }
    Place(level, EventPieces::FinishArch(), line.back(), YawOf(line.back() - line[line.size() - 2]));
    return level;
}

/// Gate at the start; for each jump a ramp, and past its lip a wall of barriers across the whole strip; cones along
/// both edges; the arch after the last landing.
LevelData JumpChallenge(const JumpStrip& strip, const LevelSpec& spec) {
    LevelData level;
    level.name = strip.start.name;
    level.eventType = EventType::JumpChallenge;
    const Pose start = strip.start.ToPose();
    const float yaw = strip.start.yaw;
    const auto at = [&](float across, float ahead) { return start.TransformPoint({across, 0.0f, ahead}); };
    Place(level, EventPieces::StartGate(), at(0.0f, 0.0f), yaw);

    const float half = 0.5f * strip.width;
    const int barriers = static_cast<int>(std::ceil((strip.width - 2.0f) / EventPieces::BarrierWidth));
    float lastLip = 0.0f;
    for (const float foot : spec.jumps) {
        Place(level, EventPieces::Ramp(), at(0.0f, foot), yaw);
        lastLip = foot + EventPieces::RampLength;
        const float row = lastLip + BarrierGap;
        for (int i = 0; i < barriers; ++i) {
            const float x = -0.5f * EventPieces::BarrierWidth * static_cast<float>(barriers - 1) +
                            EventPieces::BarrierWidth * static_cast<float>(i);
            Place(level, EventPieces::Barrier(), at(x, row), yaw);
        }
    }
    const float finish = std::min(lastLip + spec.finishAfter, strip.length - 10.0f);
    for (float ahead = 20.0f; ahead < finish; ahead += 20.0f) {
        for (const float side : {-1.0f, 1.0f}) {
            Place(level, EventPieces::Cone(), at(side * (half - 0.5f), ahead), 0.0f);
        }
    }
    Place(level, EventPieces::FinishArch(), at(0.0f, finish), yaw);
    return level;
}

template <class Item>
const Item& Named(const std::vector<Item>& items, const std::string& name, auto nameOf) {
    for (const Item& item : items) {
        if (nameOf(item) == name) {
            return item;
        }
    }
    throw JsonError(fmt::format("The city has no course or strip called '{}'.", name));
}

std::shared_ptr<EventLevelContainer> Read() {
    const LevelTable table = FromJson<LevelTable>(Assets::Text("events/levels.json"));
    const CityPlan& plan = CityPlan::Get();
    auto container = std::make_shared<EventLevelContainer>();
    const auto finish = [](LevelData level, const LevelSpec& spec, int number) {
        level.levelNumber = number;
        level.winRewardGold = spec.winRewardGold;
        level.timeLimitSeconds = spec.timeLimitSeconds;
        return std::make_shared<LevelData>(std::move(level));
    };
    for (const LevelSpec& spec : table.timeTrials) {
        const TrialCourse& course = Named(plan.trialCourses, spec.course, [](const TrialCourse& c) { return c.name; });
        container->timeTrialLevels.push_back(
            finish(TimeTrial(course), spec, static_cast<int>(container->timeTrialLevels.size()) + 1));
    }
    for (const LevelSpec& spec : table.jumpChallenges) {
        const JumpStrip& strip = Named(plan.jumpStrips, spec.strip, [](const JumpStrip& s) { return s.start.name; });
        container->jumpChallengeLevels.push_back(
            finish(JumpChallenge(strip, spec), spec, static_cast<int>(container->jumpChallengeLevels.size()) + 1));
    }
    return container;
}

} // namespace

void Register() {
    EventPieces::Register();
    EventLevelContainer::Register(Read);
}

} // namespace tolvane::EventLevels
