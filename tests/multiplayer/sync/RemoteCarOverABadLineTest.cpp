#include "multiplayer/sync/NetworkDataCodec.h"
#include "multiplayer/sync/NetworkVehicle.h"
#include "multiplayer/sync/VehicleDeadReckoning.h"
#include "services/rooms/RoomTestKit.h"
#include "support/UdpRelay.h"

#include <fmt/format.h>

namespace tolvane {
namespace {

using RemoteCarOverABadLineTest = RoomTest;

// A car at a steady 20 m/s, published each tick by its owner as the networked car does, seen by a player whose line to
// the server has a 150 ms round trip, 30 ms of jitter and a tenth of its packets lost, and drawn the way a proxy is.
TEST_F(RemoteCarOverABadLineTest, ASteadyCarIsDrawnCloseToWhereItIsAndNeverSnaps) {
    UdpRelay relay(server->Port(), {});
    RoomsConfig far = config;
    far.regions.front().port = relay.Port();

    auto owner = Client();
    auto viewer = std::make_unique<RoomClient>(far);
    ASSERT_TRUE(Start(*owner, Create("Line#1000")).ok);
    ASSERT_TRUE(Start(*viewer, Join("Line#1000"), {owner.get()}).ok);
    PumpTicks({viewer.get(), owner.get()}, 25); // a joining game loads its city for longer than its clock takes

    constexpr float Speed = 20.0f;
    // Where the car is at this moment: its owner's room clock, which the viewer's keeps to across the line.
    const auto truth = [&] { return Speed * static_cast<float>(owner->RoomSeconds()); };
    RoomObject& car = owner->Spawn(7, AuthorityRule::StayWithoutHolder, {{0.0f, 0.0f, 0.0f}, math::Identity},
                                   std::vector<std::uint32_t>(NetworkVehicle::WordCount));
    owner->Ticked.Add([&](std::uint32_t tick) {
        car.SetPose({{0.0f, 0.0f, Speed * static_cast<float>(tick) * RoomClient::TickInterval}, math::Identity});
        const VehicleMotionState motion = VehicleMotionState::Encode({0.0f, 0.0f, Speed}, {});
        car.SetWord(NetworkVehicle::MotionWord, static_cast<std::uint32_t>(motion.Packed0));
        car.SetWord(NetworkVehicle::MotionWord + 1, static_cast<std::uint32_t>(motion.Packed1));
        car.SetWord(NetworkVehicle::MotionWord + 2, static_cast<std::uint32_t>(motion.Packed2));
    });
    ASSERT_TRUE(Pump({owner.get(), viewer.get()}, [&] { return viewer->FindObject(car.Id()) != nullptr; }));
    const ObjectId id = car.Id();

    VehicleDeadReckoning reckoning;
    auto last = std::chrono::steady_clock::now();
    const auto start = last;
    float worst = 0.0f;
    float longestStep = 0.0f;
    int frames = 0;
    // The owner and the viewer run on this one thread: a loaded machine that keeps it from its core for a while holds
    // up the owner's car as much as the viewer's frame, and the owner's clock runs on meanwhile. The car then really
    // was where its owner last said, not where the clock would have it; so the frames that follow such a hold, until
    // both have caught up, say nothing of the line, and are not counted.
    constexpr auto Hold = std::chrono::milliseconds(50);
    constexpr auto CatchUp = std::chrono::milliseconds(1000);
    auto heldUntil = start;
    int holds = 0;
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(4)) {
        owner->Update();
        viewer->Update();
        const RoomObject* copy = viewer->FindObject(id);
        ASSERT_NE(copy, nullptr);
        const auto now = std::chrono::steady_clock::now();
        const float dt = std::chrono::duration<float>(now - last).count();
        if (now - last > Hold) {
            heldUntil = now + CatchUp;
            ++holds;
        }
        last = now;

        VehicleDeadReckoning::Input input;
        input.RawPosition = copy->GetPose().position;
        input.RawRotation = copy->GetPose().rotation;
        VehicleMotionState{static_cast<std::int32_t>(copy->Word(NetworkVehicle::MotionWord)),
                           static_cast<std::int32_t>(copy->Word(NetworkVehicle::MotionWord + 1)),
                           static_cast<std::int32_t>(copy->Word(NetworkVehicle::MotionWord + 2))}
            .Decode(input.Velocity, input.AngularVelocity);
        // Where the car is at the moment that the viewer's clock is read, between two readings of the owner's: a
        // thread kept from its core between them, as a loaded machine does, would have the car move on meanwhile.
        const float truthBefore = truth();
        const float ticks = viewer->TickAlpha() + static_cast<float>(static_cast<std::int64_t>(viewer->Tick()) -
                                                                     static_cast<std::int64_t>(copy->LastTick()));
        const float truthAfter = truth();
        input.AgeSeconds = std::max(0.0f, ticks * RoomClient::TickInterval);
        input.TeleportKey = copy->TeleportKey();
        const Vec3 before = reckoning.RenderPosition;
        const bool wasInitialized = reckoning.IsInitialized();
        reckoning.Step(input, dt);

        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(1) && now >= heldUntil) {
            if (truthAfter - truthBefore < Speed * 0.001f) {
                worst = std::max(worst, std::abs(reckoning.RenderPosition.z - 0.5f * (truthBefore + truthAfter)));
                ++frames;
            }
            if (wasInitialized && dt > 0.0f) {
                longestStep = std::max(longestStep, glm::distance(before, reckoning.RenderPosition) / dt);
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
    }
    RecordProperty("holds", holds);
    EXPECT_GT(relay.Dropped(), 0) << "the line loses packets";
    EXPECT_GT(frames, 100);
    EXPECT_LT(worst, 0.5f) << "metres from where the car is";
    EXPECT_LT(longestStep, 2.0f * Speed) << "m/s: the drawn car never jumps";
}

// The room clock of a player behind that line keeps to the one of a player next to the server, although the join set
// it from a round trip of a single moment and the line's delay varies with every packet; also when the first answers
// after the join came late on the way back, as an answer that is resent does, and so set the clock by a round trip
// that was mostly one way.
TEST_F(RemoteCarOverABadLineTest, TheRoomClocksOfTwoPlayersAgreeWithinAFewMilliseconds) {
    struct Case {
        const char* name;
        double firstAnswersLate; // s more on the way back, through the join and for the first second in the room
    };
    for (const Case& each : {Case{"a line that wavers", 0.0}, Case{"its first answers late one way", 0.3}}) {
        SCOPED_TRACE(each.name);
        UdpRelay relay(server->Port(), {});
        RoomsConfig far = config;
        far.regions.front().port = relay.Port();
        auto near = Client();
        auto viewer = std::make_unique<RoomClient>(far);
        const std::string room = fmt::format("Clock#{}", static_cast<int>(each.firstAnswersLate * 1000.0));
        ASSERT_TRUE(Start(*near, Create(room)).ok);
        relay.DelayFromServer(each.firstAnswersLate);
        ASSERT_TRUE(Start(*viewer, Join(room), {near.get()}).ok);

        const auto start = std::chrono::steady_clock::now();
        double worst = 0.0;
        int samples = 0;
        std::uint32_t lastTick = viewer->Tick();
        bool ticksInOrder = true;
        viewer->Ticked.Add([&](std::uint32_t tick) {
            ticksInOrder = ticksInOrder && tick == lastTick + 1;
            lastTick = tick;
        });
        while (std::chrono::steady_clock::now() - start < std::chrono::seconds(8)) {
            if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(1000)) {
                relay.DelayFromServer(0.0);
            }
            near->Update();
            viewer->Update();
            // The viewer's clock read between two readings of the near one's, and kept only when they are within a
            // millisecond: else the test's own thread waited for a core between the readings, and that is measured.
            const double nearBefore = near->RoomSeconds();
            const double seen = viewer->RoomSeconds();
            const double nearAfter = near->RoomSeconds();
            if (std::chrono::steady_clock::now() - start > std::chrono::seconds(5) && nearAfter - nearBefore < 0.001) {
                worst = std::max(worst, std::abs(0.5 * (nearBefore + nearAfter) - seen));
                ++samples;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_GT(relay.Dropped(), 0) << "the line loses packets";
        EXPECT_GT(samples, 100);
        EXPECT_LT(worst, 0.008) << "s between the two clocks";
        EXPECT_TRUE(ticksInOrder) << "a tick was run twice or skipped while the clock was kept";
    }
}

} // namespace
} // namespace tolvane
