// The lobby of a real tolvane-rooms process against crowds of signed-in players, who have the key pieces that every
// player has: what they can take of the region's rooms and of the room list, and a watcher on a slow line.
#include "RoomSpeaker.h"
#include "RoomTestKit.h"
#include "support/UdpRelay.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tolvane {
namespace {

using Crowd = std::vector<std::unique_ptr<RoomSpeaker>>;

class RoomLobbyTest : public RoomTestOn<ProcessRooms> {
protected:
    /// Connections of the crowd, `perAddress` from each of `addresses` loopback addresses of their own, each of which
    /// says its Hello and asks for a room of its own named `name(i)`; returns once each has its answer.
    void OpenRooms(Crowd& crowd, int addresses, int perAddress, const std::function<std::string(int)>& name,
                   const RoomProperties& properties) {
        std::vector<RoomSpeaker*> opening;
        for (int a = 0; a < addresses; ++a) {
            const std::string from = fmt::format("127.0.{}.{}", 3 + _addresses / 200, 10 + _addresses % 200);
            ++_addresses;
            for (int c = 0; c < perAddress; ++c) {
                crowd.push_back(std::make_unique<RoomSpeaker>(from, process.Port()));
                opening.push_back(crowd.back().get());
            }
        }
        ASSERT_TRUE(ServeSpeakers(opening, [&] { return std::ranges::all_of(opening, &RoomSpeaker::connected); }));
        for (RoomSpeaker* speaker : opening) {
            speaker->Hello(pieces, fmt::format("crowd{}", ++_users), UnixSecondsNow());
            speaker->Say(
                ClientMessage::Start{.mode = StartMode::Create, .roomName = name(_rooms++), .properties = properties});
        }
        ASSERT_TRUE(ServeSpeakers(opening, [&] {
            return std::ranges::all_of(opening, [](const RoomSpeaker* each) { return each->joined || each->refused; });
        }));
    }

    static void Update(const Crowd& crowd) {
        for (const auto& speaker : crowd) {
            speaker->Update();
        }
    }

    /// Runs the clients and the crowd together until the condition holds; false after 5 s.
    static bool PumpAll(const Crowd& crowd, std::initializer_list<RoomClient*> clients,
                        const std::function<bool()>& done) {
        return Pump(clients, [&] {
            Update(crowd);
            return done();
        });
    }

    static bool Lists(const RoomClient& watcher, const std::string& room) {
        return std::ranges::any_of(watcher.RoomList(), [&](const RoomEntry& entry) { return entry.name == room; });
    }

private:
    int _addresses = 0;
    int _users = 0;
    int _rooms = 0;
};

// 32 addresses, each of whose connections asks for a room of its own named to come first: each address opens its
// share and no more, and the list and quick join still lead honest players to honest rooms made after them.
TEST_F(RoomLobbyTest, ACrowdOfAddressesOpensItsShareOfRoomsAndHidesNoHonestRoom) {
    constexpr int Addresses = 32;
    constexpr int PerAddress = 9;
    Crowd crowd;
    OpenRooms(crowd, Addresses, PerAddress, [](int i) { return fmt::format("!{:0>15}", i); }, {{"pw", 0}});
    ASSERT_FALSE(HasFatalFailure());
    for (int a = 0; a < Addresses; ++a) {
        SCOPED_TRACE(fmt::format("address {}", a));
        const auto first = crowd.begin() + a * PerAddress;
        EXPECT_EQ(std::count_if(first, first + PerAddress, [](const auto& each) { return each->joined; }), 8);
        EXPECT_EQ(std::count_if(first, first + PerAddress,
                                [](const auto& each) { return each->refused == RoomEndReason::ServiceBusy; }),
                  1);
    }

    // Honest rooms, made after the crowd's: one of two players and two of one.
    auto host = Client();
    auto guest = Client();
    auto second = Client();
    auto third = Client();
    ASSERT_TRUE(Start(*host, Create("Honest#1")).ok);
    ASSERT_TRUE(Start(*guest, Join("Honest#1"), {host.get()}).ok);
    ASSERT_TRUE(Start(*second, Create("Honest#2"), {host.get(), guest.get()}).ok);
    ASSERT_TRUE(Start(*third, Create("Honest#3"), {host.get(), guest.get(), second.get()}).ok);
    Update(crowd);

    // A quick join meets players: the room where most of them are.
    auto quick = Client();
    const RoomStartResult quickly = Start(*quick, {.mode = StartMode::QuickJoin, .properties = {{"pw", 0}}},
                                          {host.get(), guest.get(), second.get(), third.get()});
    ASSERT_TRUE(quickly.ok) << quickly.errorText;
    EXPECT_EQ(quick->CurrentRoom()->name, "Honest#1");

    auto watcher = Client();
    const Task<RoomStartResult> watching = watcher->JoinLobbyAsync(Auth("watcher"), "eu");
    ASSERT_TRUE(PumpAll(crowd, {watcher.get(), host.get(), guest.get(), second.get(), third.get(), quick.get()},
                        [&] { return watching.IsDone(); }));
    ASSERT_TRUE(watching.Result().ok);
    EXPECT_EQ(watcher->RoomList().size(), 200u) << "of 259 rooms";
    for (const char* room : {"Honest#1", "Honest#2", "Honest#3"}) {
        EXPECT_TRUE(Lists(*watcher, room)) << room;
    }
    EXPECT_TRUE(process.IsRunning());
}

// A room list of 200 rooms of the largest entries, some 90 kB, changing every 100 ms, to a watcher 150 ms away each
// way: more than its line carries at four pushes a second. It gets the newest list each time it has taken the one
// before, stays, and ends with the list that a watcher on a fast line has.
TEST_F(RoomLobbyTest, AWatcherOnASlowLineGetsTheListAtItsPaceAndStays) {
    RoomProperties large;
    for (int p = 0; p < 5; ++p) {
        large[fmt::format("k{}", p)] = std::string(60, 'v');
    }
    const auto named = [](int i) { return fmt::format("{:0>51}", i); };
    Crowd crowd;
    OpenRooms(crowd, 28, 8, named, large); // 224 rooms
    ASSERT_FALSE(HasFatalFailure());

    UdpRelay relay(process.Port(), {.delaySeconds = 0.15, .jitterSeconds = 0.0, .loss = 0.0, .maxPackets = 1 << 24});
    RoomsConfig far = config;
    far.regions.front().port = relay.Port();
    RoomClient slow(far);
    auto fast = Client();
    std::map<const RoomClient*, int> lists;
    std::vector<RoomEndReason> ended;
    for (RoomClient* watcher : {&slow, fast.get()}) {
        watcher->RoomListUpdated.Add([&lists, watcher] { ++lists[watcher]; });
        watcher->ShutDown.Add([&](RoomEndReason reason) { ended.push_back(reason); });
    }
    const Task<RoomStartResult> slowly = slow.JoinLobbyAsync(Auth("slow"), "eu");
    const Task<RoomStartResult> quickly = fast->JoinLobbyAsync(Auth("fast"), "eu");
    ASSERT_TRUE(PumpAll(crowd, {&slow, fast.get()}, [&] { return slowly.IsDone() && quickly.IsDone(); }));
    ASSERT_TRUE(slowly.Result().ok && quickly.Result().ok);
    lists.clear();

    // Two rooms go and two come every 100 ms for 6 s.
    std::size_t leaving = 0;
    for (int step = 0; step < 60; ++step) {
        crowd[leaving++]->Leave();
        crowd[leaving++]->Leave();
        OpenRooms(crowd, 1, 2, named, large);
        ASSERT_FALSE(HasFatalFailure());
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
        PumpAll(crowd, {&slow, fast.get()}, [&] { return std::chrono::steady_clock::now() >= until; });
    }
    RecordProperty("slow_lists", lists[&slow]);
    RecordProperty("fast_lists", lists[fast.get()]);
    EXPECT_TRUE(ended.empty()) << "a watcher was dropped: " << RoomEndReasonName(ended.front());
    EXPECT_TRUE(slow.IsInLobby());
    EXPECT_GE(lists[&slow], 4) << "lists in 6 s on the slow line";
    EXPECT_GE(lists[fast.get()], 16) << "lists in 6 s on the fast line, of one every 0.25 s";

    // Once the rooms stand still, both have the list as it is: whole, and the newest.
    const auto still = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    PumpAll(crowd, {&slow, fast.get()}, [&] { return std::chrono::steady_clock::now() >= still; });
    auto late = Client();
    const Task<RoomStartResult> lately = late->JoinLobbyAsync(Auth("late"), "eu");
    ASSERT_TRUE(PumpAll(crowd, {&slow, fast.get(), late.get()}, [&] { return lately.IsDone(); }));
    EXPECT_EQ(late->RoomList().size(), 200u);
    EXPECT_EQ(fast->RoomList(), late->RoomList());
    EXPECT_TRUE(PumpAll(crowd, {&slow, fast.get(), late.get()}, [&] { return slow.RoomList() == late->RoomList(); }));
    EXPECT_TRUE(ended.empty());
}

} // namespace
} // namespace tolvane
