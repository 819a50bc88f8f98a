#include "gameplay/events/EventLevelContainer.h"
#include "content/city/CityPlan.h"
#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "gameplay/events/EventArea.h"
#include "gameplay/events/EventManager.h"
#include "gameplay/events/LevelRuntime.h"
#include "gameplay/screens/LevelResultScreen.h"
#include "shell/save/SaveManager.h"
#include "support/JourneyTest.h"
#include "ui/navigation/GameUIManager.h"
#include "vehicles/behaviours/MainVehicleBehaviour.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"
#include "vehicles/physics/Vexo_Inputs.h"

namespace tolvane {
namespace {

Vec3 Flat(const Vec3& v) {
    return {v.x, 0.0f, v.z};
}

/// Drives the first car along a line as a player would: full throttle on the straights, braking in time for each bend,
/// steering for a point ahead. It only sets pedals and wheel, the inputs that a player's keys give.
class LinePilot {
public:
    LinePilot(std::vector<Vec3> line, float bendSpeed) : _line(std::move(line)), _bendSpeed(bendSpeed) {}

    void Steer(Vexo_CarControllerV4& car) {
        if (!_taken) {
            car.OverrideInputs(_inputs);
            _taken = true;
        }
        const Transform& transform = car.GetTransform();
        const Vec3 position = transform.Position();
        const Vec3 heading = Flat(transform.Forward());
        // Farther ahead when faster, so that it does not weave.
        const float lookAhead = std::max(LookAhead, 0.8f * car.speed / 3.6f);
        while (_next + 1 < _line.size() && glm::length(Flat(_line[_next] - position)) < lookAhead) {
            ++_next;
        }
        *_inputs = {};
        const Vec3 toTarget = Flat(_line[_next] - position);
        _inputs->steerInput = math::Clamp(math::SignedAngle(heading, toTarget, math::Up) / 25.0f, -1.0f, 1.0f);
        const float wanted = SpeedFor(position);
        const float speed = car.speed;
        if (speed < wanted) {
            _inputs->throttleInput = 1.0f;
        } else if (speed > wanted + 3.0f) {
            _inputs->brakeInput = math::Clamp01(0.08f * (speed - wanted));
        }
    }

    void Release(Vexo_CarControllerV4& car) const { car.DisableOverrideInputs(); }

private:
    static constexpr float LookAhead = 9.0f; // m, at low speed
    static constexpr float Braking = 5.0f;   // m/s², which any car manages

    /// How far the way turns over the 30 m that follow each point; a rounded corner is many small turns.
    static std::vector<float> TurnsOf(const std::vector<Vec3>& line) {
        std::vector<float> turns(line.size(), 0.0f);
        for (std::size_t i = 0; i + 1 < line.size(); ++i) {
            float along = 0.0f;
            std::size_t j = i + 1;
            while (j + 1 < line.size() && along < 30.0f) {
                along += glm::length(Flat(line[j + 1] - line[j]));
                ++j;
            }
            const Vec3 in = Flat(line[i + 1] - line[i]);
            const Vec3 out = Flat(line[j] - line[j - 1]);
            if (math::LengthSquared(in) > 1e-4f && math::LengthSquared(out) > 1e-4f) {
                turns[i] = std::abs(math::SignedAngle(in, out, math::Up));
            }
        }
        return turns;
    }

    /// As fast as the next bends allow, slowing in time for each.
    float SpeedFor(const Vec3& position) const {
        float wanted = 400.0f;
        // The point steered for lies beyond the car, which may still be in the bend before it.
        const std::size_t from = _next > 3 ? _next - 3 : 0;
        float distance = 0.0f;
        for (std::size_t i = from; i + 1 < _line.size() && distance < 250.0f; ++i) {
            if (i == _next) {
                distance = glm::length(Flat(_line[i] - position));
            }
            if (_turns[i] > 15.0f) {
                const float bend = math::Lerp(2.0f * _bendSpeed, _bendSpeed, math::Clamp01(_turns[i] / 75.0f)) / 3.6f;
                const float allowed = std::sqrt(bend * bend + 2.0f * Braking * std::max(distance - 4.0f, 0.0f));
                wanted = std::min(wanted, allowed * 3.6f);
            }
            if (i >= _next) {
                distance += glm::length(Flat(_line[i + 1] - _line[i]));
            }
        }
        return wanted;
    }

    std::vector<Vec3> _line;
    std::vector<float> _turns = TurnsOf(_line);
    float _bendSpeed;
    std::shared_ptr<Vexo_Inputs> _inputs = std::make_shared<Vexo_Inputs>();
    std::size_t _next = 1;
    bool _taken = false;
};

/// Every level, played in the real city by the first car, from its zone to its result.
class EventLevelContainerTest : public JourneyTest {
protected:
    void SetUp() override {
        StartInCity();
        CloseRating();
    }

    static EventManager& Manager() { return *EventManager::Instance(); }

    /// Drives onto a zone of that type and presses Start; runs until the car may go.
    void EnterLevel(EventType type, int number) {
        type == EventType::TimeTrial ? SaveManager::SetTimeTrialLevel(number)
                                     : SaveManager::SetJumpChallengeLevel(number);
        const auto zone = std::ranges::find_if(
            EventArea::Registry(), [type](const Ref<EventArea>& area) { return area && area->GetEventType() == type; });
        ASSERT_NE(zone, EventArea::Registry().end());
        // From outside, since the car that a run puts back stands in its zone again without a prompt.
        const Vec3 middle = (*zone)->GetTransform().Position() + math::Up * 0.1f;
        game->Place(Pose(middle + math::Forward * 30.0f, math::Identity));
        game->Run(0.5);
        game->Place(Pose(middle, math::Identity));
        ASSERT_TRUE(game->RunUntil([] { return Manager().IsEntryPromptOpen(); }, 5.0));
        game->Run(0.5);
        game->Click("startButton");
        ASSERT_TRUE(game->RunUntil([] { return Manager().Phase() == EventManager::EventPhase::Running; }, 20.0));
    }

    /// Until the result is up; the seconds that the run took, and whether it was won.
    std::pair<float, bool> Drive(LinePilot pilot, float limit) {
        Vexo_CarControllerV4& car = *game->Car()->vehicleController;
        const float start = Time::Now();
        while (Manager().Phase() == EventManager::EventPhase::Running && Time::Now() - start < limit + 5.0f) {
            pilot.Steer(car);
            game->RunFrame();
        }
        pilot.Release(car);
        const float took = Time::Now() - start;
        EXPECT_TRUE(game->RunUntil([this] { return game->ShowsView("LevelResultScreen"); }, 10.0));
        const auto screen = GameUIManager::Instance()->GetScreen<LevelResultScreen>();
        const auto* result = std::any_cast<LevelResultData>(&screen->LastShownData());
        return {took, result && result->win};
    }

    void Collect() {
        game->Run(3.2);
        game->Click("missOutButton");
        ASSERT_TRUE(game->RunUntil([] { return Manager().Phase() == EventManager::EventPhase::Idle; }, 10.0));
        game->Run(1.0);
    }

    std::vector<Vec3> Line(const LevelData& level) const {
        const CityPlan& plan = CityPlan::Get();
        for (const TrialCourse& course : plan.trialCourses) {
            if (course.name == level.name) {
                return course.line;
            }
        }
        for (const JumpStrip& strip : plan.jumpStrips) {
            if (strip.start.name == level.name) {
                const Pose start = strip.start.ToPose();
                return {start.position, start.TransformPoint(math::Forward * strip.length)};
            }
        }
        ADD_FAILURE() << level.name;
        return {};
    }

    void WinEvery(EventType type, float bendSpeed) {
        const auto levels = EventLevelContainer::Instance();
        const int count = levels->GetLevelCount(type);
        ASSERT_GE(count, 5);
        float lastShare = 0.0f; // of the time limit that the run took
        for (int number = 1; number <= count; ++number) {
            const std::shared_ptr<LevelData> level = levels->GetLevel(type, number);
            EnterLevel(type, number);
            const auto [took, won] = Drive(LinePilot(Line(*level), bendSpeed), level->TimeLimitSeconds());
            EXPECT_TRUE(won) << level->name << " took " << took << " s of " << level->TimeLimitSeconds();
            // Each level leaves less time to spare than the one before.
            const float share = took / level->TimeLimitSeconds();
            EXPECT_GT(share, lastShare) << level->name;
            lastShare = share;
            Collect();
            EXPECT_EQ(EventManager::GetCurrentLevelNumber(type), number % count + 1);
        }
    }
};

TEST_F(EventLevelContainerTest, EveryTimeTrialIsWonInItsTimeByTheFirstCar) {
    WinEvery(EventType::TimeTrial, 38.0f);
}

TEST_F(EventLevelContainerTest, EveryJumpChallengeIsWonInItsTimeByTheFirstCar) {
    WinEvery(EventType::JumpChallenge, 38.0f);
}

} // namespace
} // namespace tolvane
