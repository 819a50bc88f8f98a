// Fills the room of a running game with other players for measuring it: each is a real client with a socket of its
// own, quick-joins the region like a game does, spawns a networked car and an avatar as a game does, and drives a
// circle in front of the given place until the time is up. Prints one JSON line when all have entered.
//
//     tolvane-rooms-crowd [--config FILE] [--players 15] [--seconds 60] [--x 0] [--z 0] [--radius 20]
//
// Without --config it uses the loopback service of this user, which the game starts when none answers.
#include "BenchMain.h"
#include "content/online/OnlineTemplates.h"
#include "multiplayer/sync/NetworkDataCodec.h"
#include "multiplayer/sync/NetworkPlayerAvatar.h"
#include "multiplayer/sync/NetworkVehicle.h"
#include "services/rooms/RoomClient.h"
#include "shell/save/VehicleSaveData.h"

#include <fmt/format.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <thread>

namespace tolvane {
namespace {

using Clock = std::chrono::steady_clock;

struct Options {
    std::string config;
    int players = 15;
    double seconds = 60.0;
    float x = 0.0f;
    float z = 0.0f;
    float radius = 20.0f;
};

// `car` is null until Enter has run, which is also how Run and the tick handler tell whether the
// player is in.
struct Player {
    std::unique_ptr<RoomClient> client;
    Task<RoomStartResult> start;
    RoomObject* car = nullptr;
    int index = 0;
};

// The pose follows from the tick number alone, not from the pose before, so skipped ticks cause no
// drift.
void Drive(Player& player, const Options& options, std::uint32_t tick) {
    constexpr float Speed = 12.0f; // m/s
    // Spreads the players evenly round the circle: of 15, the one with index 5 starts a third of
    // the way round, at about 2.09 radians.
    const float phase = static_cast<float>(player.index) / static_cast<float>(options.players) * 6.2831853f;
    // Tick times interval is seconds, and speed over radius is radians a second. At the default
    // radius of 20 m that is 0.6, a lap in about 10.5 s.
    const float angle = phase + static_cast<float>(tick) * RoomClient::TickInterval * Speed / options.radius;
    const Vec3 position{options.x + std::cos(angle) * options.radius, 0.0f,
                        options.z + std::sin(angle) * options.radius};
    // The tangent of the circle at that angle, with the length of the speed: at angle 0 the car is
    // at +x of the centre and moves along +z. The heading is taken from it, so the car faces the
    // way it moves.
    const Vec3 velocity{-std::sin(angle) * Speed, 0.0f, std::cos(angle) * Speed};
    const Quat heading = math::LookRotation(velocity, math::Up);
    player.car->SetPose({position, heading});
    const VehicleMotionState motion = VehicleMotionState::Encode(velocity, {0.0f, Speed / options.radius, 0.0f});
    player.car->SetWord(NetworkVehicle::MotionWord, static_cast<std::uint32_t>(motion.Packed0));
    player.car->SetWord(NetworkVehicle::MotionWord + 1, static_cast<std::uint32_t>(motion.Packed1));
    player.car->SetWord(NetworkVehicle::MotionWord + 2, static_cast<std::uint32_t>(motion.Packed2));
    player.car->SetWord(NetworkVehicle::SteerWord, 20);
    player.car->SetWord(NetworkVehicle::StateFlagsWord, NetworkVehicle::FlagEngineOn);
}

// Called once for each player, after its start has succeeded, because the local player's id goes
// into the words of both objects.
void Enter(Player& player) {
    RoomClient& client = *player.client;
    const PlayerId self = client.LocalPlayer();
    // Indices 0 to 14 give ids 1 to 15, so no two of the at most 15 players share a model.
    const VehicleID id = static_cast<VehicleID>(1 + player.index % 15);
    const VehicleStaticData look = NetworkDataCodec::Pack(id, VehicleSaveData{});
    // Words not set below stay 0. They are filled before the spawn, so the object starts out with
    // its look and driver instead of receiving them as later changes.
    std::vector<std::uint32_t> carWords(NetworkVehicle::WordCount);
    const std::uint32_t lookWords[] = {look.Word0, look.Word1, look.Word2, look.Word3, look.Word4};
    std::copy(std::begin(lookWords), std::end(lookWords), carWords.begin() + NetworkVehicle::StaticDataWord);
    carWords[NetworkVehicle::DriverWord] = self;
    carWords[NetworkVehicle::OriginalOwnerWord] = self;
    // The car is spawned before the avatar because the avatar's words carry the car's id.
    player.car = &client.Spawn(OnlineVehicleKey, AuthorityRule::StayWithoutHolder, {}, std::move(carWords));

    std::vector<std::uint32_t> avatarWords(NetworkPlayerAvatar::WordCount);
    const auto name = NetworkDataCodec::PackName(fmt::format("Crowd_{}", player.index + 1));
    std::copy(name.begin(), name.end(), avatarWords.begin() + NetworkPlayerAvatar::NameWord);
    avatarWords[NetworkPlayerAvatar::VehicleIdWord] = player.car->Id();
    client.Spawn(OnlineAvatarKey, AuthorityRule::DespawnWithHolder, {}, std::move(avatarWords));
}

// Returns 0 only if all players entered. One refusal ends the run at once with 1, while running
// out of time still lets those who entered drive before it returns 1.
int Run(const Options& options) {
    const RoomsConfig config = options.config.empty() ? RoomsConfig::LoopbackForUser(RoomsConfig::UserLoopbackFile())
                                                      : RoomsConfig::Load(options.config);
    // Wall-clock seconds since 1970 for the sign-in values. The steady clock used for the waits
    // has no fixed epoch and could not serve here.
    const auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    // Sized once and never grown: the tick handlers below hold references to the elements, which a
    // reallocation would leave dangling.
    std::vector<Player> players(static_cast<std::size_t>(options.players));
    for (int i = 0; i < options.players; ++i) {
        Player& player = players[static_cast<std::size_t>(i)];
        player.index = i;
        player.client = std::make_unique<RoomClient>(config);
        player.start =
            player.client->StartAsync({.mode = StartMode::QuickJoin,
                                       .properties = {{"pw", 0}},
                                       .auth = RoomAuth::Create(config.pieces, fmt::format("crowd{}", i), now)});
        player.client->Ticked.Add([&player, &options](std::uint32_t tick) {
            // Ticks that come before the car is spawned are let pass.
            if (player.car) {
                Drive(player, options, tick);
            }
        });
    }
    const auto enterBy = Clock::now() + std::chrono::seconds(30);
    int entered = 0;
    while (entered < options.players && Clock::now() < enterBy) {
        for (Player& player : players) {
            player.client->Update();
            // A finished start stays finished, so the check for a car keeps a player from
            // entering, and being counted, twice.
            if (!player.car && player.start.IsDone()) {
                if (!player.start.Result().ok) {
                    std::cerr << "A player was refused: " << player.start.Result().errorText << "\n";
                    return 1;
                }
                Enter(player);
                ++entered;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Printed after a timeout too, with `entered` below the number asked for. The room is that of
    // the first player, or empty if it is in none. std::endl flushes, so a script reading the
    // output sees the line while the cars still drive.
    std::cout << fmt::format(R"({{"entered":{},"room":"{}"}})", entered,
                             players.front().client->CurrentRoom() ? players.front().client->CurrentRoom()->name : "")
              << std::endl;
    // The time counts from the end of entering, so slow entries do not shorten the drive. The
    // clients need their updates all through it.
    const auto until = Clock::now() + std::chrono::duration<double>(options.seconds);
    while (Clock::now() < until) {
        for (Player& player : players) {
            player.client->Update();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    for (Player& player : players) {
        player.client->Shutdown();
    }
    return entered == options.players ? 0 : 1;
}

} // namespace
} // namespace tolvane

constexpr std::string_view Usage =
    "Usage: tolvane-rooms-crowd [--config FILE] [--players 15] [--seconds 60] [--x 0] [--z 0] [--radius 20]";

int main(int argc, char** argv) {
    tolvane::Options options;
    // Returns false for a name it does not know and leaves the answer to that to the caller.
    const auto take = [&](std::string_view name, const char* value) {
        if (name == "--config") {
            options.config = value;
        } else if (name == "--players") {
            // Text that is no number reads as 0 and becomes 1, and 40 becomes 15. At least one
            // player is needed, as Run asks the first for its room and Drive divides by the count.
            options.players = std::clamp(std::atoi(value), 1, 15);
        } else if (name == "--seconds") {
            options.seconds = std::atof(value);
        } else if (name == "--x") {
            options.x = static_cast<float>(std::atof(value));
        } else if (name == "--z") {
            options.z = static_cast<float>(std::atof(value));
        } else if (name == "--radius") {
            options.radius = static_cast<float>(std::atof(value));
        } else {
            return false;
        }
        return true;
    };
    return tolvane::RunWithOptions("tolvane-rooms-crowd", Usage, argc, argv, take,
                                   [&] { return tolvane::Run(options); });
}
