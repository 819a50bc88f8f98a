// Load test of the room service on loopback: rooms full of moving players, every one of them a real client with a
// socket of its own, against a server in a child process that is measured alone. Bounded in time: it gives up on
// entering after 30 s and then measures for the given seconds. Prints one JSON line, with the reasons of any refused
// entry; exits 1 when a budget is missed: a player that did not enter, a thread of the server at 0.9 of a core or
// more, 128 MB of memory, 10 ms of relay delay at the 99th percentile or 25 kB/s down a player. Players start entering
// at the entry rate, and the measurement starts a second after the last has entered. What a player sees of a server
// that is kept from its cores is reported besides: the longest that each went without a relay of the others' cars,
// the library's estimate of its round trip, and the datagrams that the kernel dropped at the server's sockets.
//
//     tolvane-rooms-bench [--rooms 128] [--players 16] [--seconds 10] [--threads N] [--flush-ms 3]
//                         [--entry-rate 400] [--sockets N] [--crowd 0] [--crowd-rate N]
//                         [--crowd-words 32]
//
// With a crowd, that many signed-in peers besides, in rooms of 16 of their own, send states of all their words (or of
// the crowd's words) at the crowd rate (by default the most that the server allows); the budget is then the honest
// players' alone: all of them served, 20 ms at the 99th percentile, 128 MB.
//
// The clients' threads default to half the machine's cores: the players' own loops must not be what is measured. The
// server's sockets default to what `tolvane-rooms` takes on this machine.
#include "BenchMain.h"
#include "services/rooms/EnetLibrary.h"
#include "services/rooms/RoomClient.h"
#include "services/rooms/RoomServer.h"

#include <enet/enet.h>
#include <fmt/format.h>
#include <sys/epoll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <thread>

namespace tolvane {
namespace {

using Clock = std::chrono::steady_clock;

struct Options {
    int rooms = 128;
    int players = 16;
    double seconds = 10.0;
    int threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()) / 2, 1, 32);
    double flushMs = 3.0;     // the server's flush interval
    double entryRate = 400.0; // players a second that start entering
    int sockets = 0;          // of the server, each on a thread of its own; 0: the server's default for the machine
    int crowd = 0; // signed-in peers besides, in rooms of their own, that send full states as fast as allowed
    double crowdRate = RoomLimits::MessagesPerSecond; // messages a second of each of them
    int crowdWords = RoomLimits::MaxWords;            // of each state of theirs: all, or fewer for smaller states
};

std::uint32_t Micros() {
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch()).count());
}

/// The server runs in a child, so that its core and its memory are its own. Returns the child and its port.
std::pair<pid_t, int> ForkServer(const RoomKeyPieces& pieces, double flushSeconds, int sockets) {
    int pipe[2];
    if (::pipe(pipe) != 0) {
        throw std::runtime_error("no pipe");
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        // Every player of the bench comes from loopback, so the address may hold as many as the server.
        RoomServer server({.region = {.code = "eu", .host = "127.0.0.1", .port = 0},
                           .pieces = pieces,
                           .connectionsPerAddress = RoomServer::Settings{}.maxPeers,
                           .roomsPerAddress = RoomLimits::MaxRooms,
                           .flushInterval = flushSeconds,
                           .sockets = sockets});
        const int port = server.Port();
        if (::write(pipe[1], &port, sizeof port) != sizeof port) {
            ::_exit(1);
        }
        ::close(pipe[1]);
        server.Run(); // until SIGTERM ends the process
        ::_exit(0);
    }
    ::close(pipe[1]);
    int port = 0;
    if (::read(pipe[0], &port, sizeof port) != sizeof port) {
        throw std::runtime_error("the server did not start");
    }
    ::close(pipe[0]);
    return {child, port};
}

/// CPU seconds from a /proc stat file: user and system time.
double CpuSecondsIn(const std::string& path) {
    std::ifstream stat(path);
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    if (text.rfind(')') == std::string::npos) {
        return 0.0;
    }
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    double ticks = 0.0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14 || i == 15) {
            ticks += std::stod(field);
        }
    }
    return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

/// The CPU seconds of each thread of the process, by thread id.
std::map<std::string, double> ThreadCpuSeconds(pid_t pid) {
    std::map<std::string, double> threads;
    const std::filesystem::path tasks = fmt::format("/proc/{}/task", pid);
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        threads[task.path().filename().string()] = CpuSecondsIn((task.path() / "stat").string());
    }
    return threads;
}

double PeakMegabytes(pid_t pid) {
    std::ifstream status(fmt::format("/proc/{}/status", pid));
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmHWM:")) {
            return std::stod(line.substr(6)) / 1024.0;
        }
    }
    return 0.0;
}

/// Datagrams that the kernel dropped, since each was made, on every UDP socket bound to that port: those that came
/// while its receive queue was full, because the server did not read them in time.
long KernelDrops(int port) {
    std::ifstream table("/proc/net/udp");
    std::string line;
    std::getline(table, line); // the heading
    long drops = 0;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot;
        std::string local;
        fields >> slot >> local;
        const std::size_t colon = local.find(':');
        if (colon == std::string::npos || std::stoi(local.substr(colon + 1), nullptr, 16) != port) {
            continue;
        }
        std::string field;
        std::string last;
        while (fields >> field) {
            last = field;
        }
        drops += last.empty() ? 0 : std::stol(last);
    }
    return drops;
}

double Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) {
        return 0.0;
    }
    std::ranges::sort(values);
    return values[static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1))];
}

/// Signed-in peers that speak the protocol by hand, in rooms of 16 of their own: each spawns an object of the most
/// words and writes all of it, pose and words, at the given rate, and reads nothing of what it is sent. What a crowd
/// with the key pieces that every player has can load a server with. Served on threads of their own, a host of many
/// connections each.
class Crowd {
public:
    Crowd(int count, double rate, int words, int port, const RoomKeyPieces& pieces, std::int64_t unixNow)
        : _rate(rate), _words(words), _pieces(pieces), _unixNow(unixNow) {
        constexpr int PerHost = 64;
        for (int first = 0; first < count; first += PerHost) {
            auto host = std::make_unique<Host>();
            const int peers = std::min(PerHost, count - first);
            host->host = enet_host_create(nullptr, static_cast<std::size_t>(peers), RoomChannels, 0, 0);
            ENetAddress server{};
            enet_address_set_host_ip(&server, "127.0.0.1");
            server.port = static_cast<enet_uint16>(port);
            for (int i = 0; i < peers; ++i) {
                Member& member = host->members.emplace_back();
                member.index = first + i;
                member.peer = ConnectToRooms(*host->host, server, RoomChannels);
                member.peer->data = &member;
            }
            _hosts.push_back(std::move(host));
        }
        for (const auto& host : _hosts) {
            _threads.emplace_back([this, &host = *host] { Serve(host); });
        }
    }
    ~Crowd() {
        _stopping = true;
        for (std::thread& thread : _threads) {
            thread.join();
        }
        for (const auto& host : _hosts) {
            enet_host_destroy(host->host);
        }
    }

    int Sending() const { return _sending; }
    int Dropped() const { return _dropped; }

private:
    struct Member {
        int index = 0;
        ENetPeer* peer = nullptr;
        PlayerId player = NoPlayer;
        std::uint32_t tick = 0;
        Clock::time_point joinedAt{};
        double sent = 0.0;
    };
    struct Host {
        ENetHost* host = nullptr;
        std::deque<Member> members;
    };

    static void Say(ENetPeer* peer, const ClientMessageAny& message, bool reliable) {
        const std::vector<std::uint8_t> bytes = RoomWire::Encode(message);
        ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(),
                                                reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNSEQUENCED);
        if (enet_peer_send(peer, reliable ? ReliableChannel : StateChannel, packet) != 0) {
            enet_packet_destroy(packet);
        }
    }

    void Serve(Host& host) {
        while (!_stopping) {
            ENetEvent event{};
            while (enet_host_service(host.host, &event, 0) > 0) {
                auto* member = static_cast<Member*>(event.peer->data);
                if (event.type == ENET_EVENT_TYPE_CONNECT && member) {
                    const RoomAuthValues auth =
                        RoomAuth::Create(_pieces, fmt::format("crowd{}", member->index), _unixNow);
                    Say(event.peer,
                        ClientMessage::Hello{auth.Parameter("userid"), auth.Parameter("ts"), auth.Parameter("hmac")},
                        true);
                    Say(event.peer,
                        ClientMessage::Start{.mode = StartMode::JoinOrCreate,
                                             .roomName = fmt::format("Crowd#{:04X}", member->index / 16)},
                        true);
                } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                    if (member && member->player == NoPlayer) {
                        for (const ServerMessageAny& message :
                             RoomWire::DecodeServer({event.packet->data, event.packet->dataLength})
                                 .value_or(std::vector<ServerMessageAny>{})) {
                            if (const auto* joined = std::get_if<ServerMessage::Joined>(&message)) {
                                member->player = joined->localPlayer;
                                member->tick = joined->tick;
                                member->joinedAt = Clock::now();
                                Say(event.peer,
                                    ClientMessage::Spawn{{.object = Object(*member),
                                                          .words = std::vector<std::uint32_t>(RoomLimits::MaxWords)}},
                                    true);
                                ++_sending;
                            }
                        }
                    }
                    enet_packet_destroy(event.packet);
                } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
                    ++_dropped;
                    if (member && member->player != NoPlayer) {
                        --_sending;
                    }
                    event.peer->data = nullptr;
                }
            }
            const auto now = Clock::now();
            for (Member& member : host.members) {
                if (member.player == NoPlayer || !member.peer->data) {
                    continue;
                }
                const double since = std::chrono::duration<double>(now - member.joinedAt).count();
                while (member.sent < since * _rate) {
                    member.sent += 1.0;
                    const auto tick = member.tick + static_cast<std::uint32_t>(since * RoomLimits::TickRate);
                    Say(member.peer,
                        ClientMessage::State{{.object = Object(member),
                                              .tick = tick,
                                              .pose = Pose{{static_cast<float>(since), 0.5f, 1.0f}, math::Identity},
                                              .words = std::vector<std::uint32_t>(_words, tick)}},
                        false);
                }
            }
            enet_host_flush(host.host);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }

    static ObjectId Object(const Member& member) { return (static_cast<ObjectId>(member.player) << 16) | 1; }

    double _rate;
    std::size_t _words;
    RoomKeyPieces _pieces;
    std::int64_t _unixNow;
    std::vector<std::unique_ptr<Host>> _hosts;
    std::vector<std::thread> _threads;
    std::atomic<bool> _stopping = false;
    std::atomic<int> _sending = 0;
    std::atomic<int> _dropped = 0;
};

/// One player: a client, its car, and what it saw of the others.
struct Player {
    std::unique_ptr<RoomClient> client;
    Task<RoomStartResult> start;
    RoomObject* car = nullptr;
    std::optional<RoomEndReason> refused;
    int index = 0;
    std::vector<double> delaysMs;
    Clock::time_point lastRelay{};
    double longestSilenceMs = 0.0; // between two relays of the others' cars, while measuring
    std::uint64_t bytesAtStart = 0;
    std::uint64_t bytesAtEnd = 0;
    Clock::time_point steppedAt{};
};

void Drive(Player& player, std::uint32_t tick) {
    const float angle = static_cast<float>(tick) * 0.04f + static_cast<float>(player.index);
    const Pose pose{{std::cos(angle) * 40.0f, 0.5f, std::sin(angle) * 40.0f}, math::Euler(0.0f, angle * 57.3f, 0.0f)};
    player.car->SetPose(pose);
    player.car->SetWord(6, tick * 3u);
    player.car->SetWord(7, tick * 5u);
    player.car->SetWord(8, tick * 7u);
    player.car->SetWord(9, tick % 200u);
    player.car->SetWord(10, 4u | (tick % 2u));
    player.car->SetWord(11, Micros()); // where the engine damage goes: the clock, to measure the relay by
}

int Run(const Options& options) {
    const RoomKeyPieces pieces = RoomsConfig::Generate({}).pieces;
    const int sockets = RoomServer::SocketsFor(options.sockets);
    const auto [server, port] = ForkServer(pieces, options.flushMs / 1000.0, sockets);
    const RoomsConfig config{.regions = {{.code = "eu", .host = "127.0.0.1", .port = port}}, .pieces = pieces};
    const auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();

    // The crowd first, in rooms of its own, so that the honest players enter a server that it already loads.
    std::optional<Crowd> crowd;
    if (options.crowd > 0) {
        crowd.emplace(options.crowd, options.crowdRate, options.crowdWords, port, pieces, now);
        const auto crowdDeadline = Clock::now() + std::chrono::seconds(30);
        while (crowd->Sending() + crowd->Dropped() < options.crowd && Clock::now() < crowdDeadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    const int count = options.rooms * options.players;
    std::vector<Player> players(static_cast<std::size_t>(count));
    std::atomic<bool> measuring = false;
    std::atomic<bool> stopping = false;
    std::atomic<int> entered = 0;
    std::atomic<int> failed = 0;

    const auto entryBegins = Clock::now();
    const auto work = [&](int thread) {
        std::vector<Player*> mine;
        const int poller = ::epoll_create1(0);
        // Players arrive one after another at the entry rate, as they would at a real server, not all in one instant.
        const auto enter = [&](int i) {
            Player& player = players[static_cast<std::size_t>(i)];
            player.index = i;
            player.client = std::make_unique<RoomClient>(config);
            player.start = player.client->StartAsync({.mode = StartMode::JoinOrCreate,
                                                      .roomName = fmt::format("Bench#{:04X}", i / options.players),
                                                      .auth = RoomAuth::Create(pieces, fmt::format("p{}", i), now)});
            player.client->Ticked.Add([&player](std::uint32_t tick) {
                if (player.car) {
                    Drive(player, tick);
                }
            });
            player.client->ObjectSpawned.Add([&player, &measuring](RoomObject& object) {
                if (object.Spawner() == player.client->LocalPlayer()) {
                    return;
                }
                object.WordChanged.Add([&player, &object, &measuring](int word) {
                    if (word == 11 && measuring) {
                        player.delaysMs.push_back(static_cast<double>(Micros() - object.Word(11)) / 1000.0);
                        const Clock::time_point now = Clock::now();
                        if (player.lastRelay != Clock::time_point{}) {
                            player.longestSilenceMs =
                                std::max(player.longestSilenceMs,
                                         std::chrono::duration<double, std::milli>(now - player.lastRelay).count());
                        }
                        player.lastRelay = now;
                    }
                });
            });
            mine.push_back(&player);
            epoll_event interest{.events = EPOLLIN, .data = {.ptr = &player}};
            ::epoll_ctl(poller, EPOLL_CTL_ADD, player.client->Link()->SocketHandle(), &interest);
        };
        int next = thread;
        const auto enterThoseDue = [&] {
            for (;
                 next < count && Clock::now() >= entryBegins + std::chrono::duration<double>(next / options.entryRate);
                 next += options.threads) {
                enter(next);
            }
        };
        const auto step = [&](Player& player) {
            player.steppedAt = Clock::now();
            player.client->Update();
            if (!player.car && !player.refused && player.start.IsDone()) {
                if (player.start.Result().ok) {
                    player.car =
                        &player.client->Spawn(7, AuthorityRule::StayWithoutHolder, {}, std::vector<std::uint32_t>(14));
                    ++entered;
                } else {
                    player.refused = player.start.Result().reason;
                    ++failed;
                }
            }
        };
        // A client is updated as soon as its socket has something, as a game's frame would find it at once; a
        // thread that went round all of its clients in turn would measure its own loop instead. All of them are
        // updated now and then besides, for their ticks and their handshakes.
        // A game updates its client once a frame; so does the bench, for a client that nothing has woken for as
        // long. Taken a few at a time between looks at the sockets, so that a round of them all never holds up the
        // clients whose sockets have something.
        constexpr auto FrameInterval = std::chrono::microseconds(16'667);
        constexpr std::size_t LookedAtOnce = 32;
        std::size_t cursor = 0;
        std::array<epoll_event, 256> ready{};
        constexpr auto SpinFor = std::chrono::microseconds(200);
        auto lastArrival = Clock::now();
        while (!stopping) {
            enterThoseDue();
            // Polled while traffic flows, and slept on only once it has paused: on loopback the server's send
            // would otherwise pay for waking the player's thread, which a server far from its players never does.
            const bool idle = Clock::now() - lastArrival > SpinFor;
            const int count = ::epoll_wait(poller, ready.data(), static_cast<int>(ready.size()), idle ? 1 : 0);
            if (count > 0) {
                lastArrival = Clock::now();
            }
            for (int i = 0; i < count; ++i) {
                step(*static_cast<Player*>(ready[static_cast<std::size_t>(i)].data.ptr));
            }
            const auto now = Clock::now();
            for (std::size_t looked = 0; looked < std::min(mine.size(), LookedAtOnce); ++looked) {
                cursor = (cursor + 1) % mine.size();
                if (now - mine[cursor]->steppedAt >= FrameInterval) {
                    step(*mine[cursor]);
                }
            }
        }
        ::close(poller);
    };

    std::vector<std::thread> threads;
    for (int t = 0; t < options.threads; ++t) {
        threads.emplace_back(work, t);
    }
    const auto entryStarted = Clock::now();
    const auto entryDeadline = entryStarted + std::chrono::duration<double>(30.0 + count / options.entryRate);
    while (entered + failed < count && Clock::now() < entryDeadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const double entrySeconds = std::chrono::duration<double>(Clock::now() - entryStarted).count();
    std::this_thread::sleep_for(std::chrono::seconds(1)); // every car known everywhere
    for (Player& player : players) {
        player.bytesAtStart = player.client ? player.client->BytesReceived() : 0;
    }
    const long dropsBefore = KernelDrops(port);
    const double cpuBefore = CpuSecondsIn(fmt::format("/proc/{}/stat", server));
    const std::map<std::string, double> threadsBefore = ThreadCpuSeconds(server);
    const auto started = Clock::now();
    measuring = true;
    std::this_thread::sleep_for(std::chrono::duration<double>(options.seconds));
    measuring = false;
    const double wall = std::chrono::duration<double>(Clock::now() - started).count();
    const double cpu = (CpuSecondsIn(fmt::format("/proc/{}/stat", server)) - cpuBefore) / wall;
    double busiest = 0.0; // of the server's threads: one that nears a whole core holds its players up
    for (const auto& [thread, seconds] : ThreadCpuSeconds(server)) {
        const auto before = threadsBefore.find(thread);
        busiest = std::max(busiest, (seconds - (before == threadsBefore.end() ? 0.0 : before->second)) / wall);
    }
    const long kernelDrops = KernelDrops(port) - dropsBefore;
    const int crowdSending = crowd ? crowd->Sending() : 0;
    std::vector<double> downKBs;
    std::vector<double> delays;
    std::vector<double> silences;
    std::vector<double> roundTrips;
    for (Player& player : players) {
        player.bytesAtEnd = player.client ? player.client->BytesReceived() : 0;
    }
    stopping = true;
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (const Player& player : players) {
        // Only a player that stayed in its room all along: a closed client counts nothing, and less than before.
        if (player.car && player.client->IsInRoom() && player.bytesAtEnd >= player.bytesAtStart) {
            downKBs.push_back(static_cast<double>(player.bytesAtEnd - player.bytesAtStart) / wall / 1000.0);
            silences.push_back(player.longestSilenceMs);
            roundTrips.push_back(player.client->Link()->RoundTripMs());
        }
    }
    for (const Player& player : players) {
        delays.insert(delays.end(), player.delaysMs.begin(), player.delaysMs.end());
    }
    const double peak = PeakMegabytes(server);
    // Honest players that the server let go of, or that froze: in their room no longer, or nothing received.
    const int lost = static_cast<int>(std::ranges::count_if(players, [](const Player& player) {
        return player.car && (!player.client->IsInRoom() || player.bytesAtEnd <= player.bytesAtStart);
    }));
    crowd.reset();
    std::map<std::string, int> refusals;
    for (const Player& player : players) {
        if (player.refused) {
            ++refusals[std::string(RoomEndReasonName(*player.refused))];
        }
    }
    std::string refused;
    for (const auto& [reason, times] : refusals) {
        refused += fmt::format("{}\"{}\": {}", refused.empty() ? "" : ", ", reason, times);
    }
    players.clear();
    ::kill(server, SIGTERM);
    ::waitpid(server, nullptr, 0);

    const double p99 = Percentile(delays, 0.99);
    const double down = Percentile(downKBs, 0.5);
    // Beside a crowd, what counts is that the honest players are served within 20 ms and none is lost.
    const bool ok = options.crowd > 0 ? entered == count && lost == 0 && peak < 128.0 && p99 < 20.0
                                      : entered == count && busiest < 0.9 && peak < 128.0 && p99 < 10.0 && down < 25.0;
    fmt::print("{{\"rooms\": {}, \"players\": {}, \"entered\": {}, \"refused\": {{{}}}, \"client_threads\": {}, "
               "\"entry_s\": {:.1f}, \"seconds\": {:.1f}, \"server_sockets\": {}, \"server_cores\": {:.2f}, "
               "\"server_busiest_thread\": {:.2f}, \"server_peak_mb\": {:.1f}, "
               "\"relay_ms\": {{\"median\": {:.2f}, \"p99\": {:.2f}, \"samples\": {}}}, "
               "\"down_kb_s\": {{\"median\": {:.2f}, \"max\": {:.2f}}}, \"lost\": {}, "
               "\"silence_ms\": {{\"median\": {:.1f}, \"max\": {:.1f}}}, "
               "\"round_trip_ms\": {{\"median\": {:.1f}, \"max\": {:.1f}}}, \"kernel_drops\": {}, "
               "\"crowd\": {{\"peers\": {}, \"rate\": {:.0f}, \"words\": {}, \"sending\": {}}}, \"ok\": {}}}\n",
               options.rooms, options.players, entered.load(), refused, options.threads, entrySeconds, wall, sockets,
               cpu, busiest, peak, Percentile(delays, 0.5), p99, delays.size(), down, Percentile(downKBs, 1.0), lost,
               Percentile(silences, 0.5), Percentile(silences, 1.0), Percentile(roundTrips, 0.5),
               Percentile(roundTrips, 1.0), kernelDrops, options.crowd, options.crowdRate, options.crowdWords,
               crowdSending, ok);
    return ok ? 0 : 1;
}

} // namespace
} // namespace tolvane

constexpr std::string_view Usage =
    "Usage: tolvane-rooms-bench [--rooms 128] [--players 16] [--seconds 10] [--threads N] [--flush-ms 3]\n"
    "                           [--entry-rate 400] [--sockets N] [--crowd 0] [--crowd-rate N] [--crowd-words 32]";

int main(int argc, char** argv) {
    tolvane::Options options;
    const auto take = [&](std::string_view name, const char* text) {
        const double value = std::atof(text);
        if (name == "--rooms") {
            // Beyond what one server holds, the entries it refuses are reported with their reasons.
            options.rooms = std::clamp(static_cast<int>(value), 1, tolvane::RoomLimits::MaxRooms);
        } else if (name == "--players") {
            options.players = std::clamp(static_cast<int>(value), 1, 16);
        } else if (name == "--seconds") {
            options.seconds = std::clamp(value, 1.0, 120.0);
        } else if (name == "--threads") {
            options.threads = std::clamp(static_cast<int>(value), 1, 64);
        } else if (name == "--entry-rate") {
            options.entryRate = std::clamp(value, 1.0, 100000.0);
        } else if (name == "--sockets") {
            options.sockets = std::clamp(static_cast<int>(value), 0, 64);
        } else if (name == "--crowd") {
            options.crowd = std::clamp(static_cast<int>(value), 0, 3000);
        } else if (name == "--crowd-words") {
            options.crowdWords = std::clamp(static_cast<int>(value), 0, tolvane::RoomLimits::MaxWords);
        } else if (name == "--crowd-rate") {
            options.crowdRate = std::clamp(value, 1.0, 2000.0);
        } else if (name == "--flush-ms") {
            options.flushMs = std::clamp(value, 0.5, 50.0);
        } else {
            return false;
        }
        return true;
    };
    return tolvane::RunWithOptions("tolvane-rooms-bench", Usage, argc, argv, take,
                                   [&] { return tolvane::Run(options); });
}
