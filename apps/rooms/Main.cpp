/*
 * Writes a room server's configuration, or serves one region of an existing one until SIGINT or
 * SIGTERM. The command line must choose exactly one of the two, and main hands over to Init or
 * Serve accordingly. Serve blocks in the server's loop, which the signal handler reaches through a
 * file-wide pointer. The exit code is 0 for success or help, 2 for a bad command line or an
 * unknown region, and 1 for other failures.
 */
#include "services/rooms/RoomServer.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <csignal>
#include <system_error>
#include <thread>

namespace tolvane {
namespace {

// Set only around Run in Serve, since a signal handler gets no argument that could carry the
// server.
RoomServer* serving = nullptr;

void StopServing(int) {
    // Only an atomic store: the loop notices within one flush interval.
    if (serving) {
        serving->Stop();
    }
}

int Init(const std::string& file, const std::string& region, const std::string& host, int port) {
    try {
        RoomsConfig::Generate({.code = region, .host = host, .port = port}).Save(file);
    } catch (const std::system_error& error) {
        fmt::print(stderr, "tolvane-rooms: {} could not be written: {}.\n", file, error.code().message());
        return 1;
    }
    fmt::print("tolvane-rooms: wrote {} for region {} at {}:{}, readable by its owner only.\n", file, region, host,
               port);
    return 0;
}

int Serve(const std::string& file, const std::string& code, const std::string& listen, int sockets) {
    const RoomsConfig config = RoomsConfig::Load(file);
    const RoomRegion* region = code.empty() ? &config.regions.front() : config.FindRegion(code);
    if (!region) {
        fmt::print(stderr, "tolvane-rooms: {} has no region '{}'.\n", file, code);
        return 2;
    }
    // A copy, so that --listen changes the address for this run alone and the loaded configuration
    // keeps its own.
    RoomRegion bound = *region;
    if (!listen.empty()) {
        bound.host = listen;
    }
    RoomServer server({.region = bound, .pieces = config.pieces, .sockets = sockets});
    fmt::print("tolvane-rooms: serving region {} on {}:{} with {} socket{}.\n", bound.code, bound.host, server.Port(),
               server.Sockets(), server.Sockets() == 1 ? "" : "s");
    // Run blocks until shutdown, and stdout into a pipe or file is buffered, so the line above
    // could otherwise stay unseen until then.
    std::fflush(stdout);
    // Set before the handlers are installed, so that the first signal they catch already finds the
    // server.
    serving = &server;
    std::signal(SIGINT, StopServing);
    std::signal(SIGTERM, StopServing);
    server.Run();
    // The handlers stay installed, so a late signal must find null here, not a server that is
    // being destroyed.
    serving = nullptr;
    // For whoever watches a server under load: the longest that its players waited on its work alone.
    fmt::print("tolvane-rooms: stopped; its longest pass took {:.2f} ms of a core.\n",
               server.GetStats().longestPass * 1000.0);
    return 0;
}

} // namespace
} // namespace tolvane

int main(int argc, char** argv) {
    CLI::App app("tolvane-rooms: the room server of one region");
    std::string init;
    std::string config;
    std::string region = "eu";
    std::string host = "127.0.0.1";
    std::string listen;
    int port = tolvane::RoomsConfig::DefaultPort;
    int sockets = 0;
    auto* initOption = app.add_option("--init", init, "write a new configuration with fresh key pieces to FILE");
    auto* configOption = app.add_option("--config", config, "serve a region of the configuration in FILE");
    initOption->excludes(configOption);
    app.add_option("--region", region, "the region's code (with --init), or the one to serve (with --config)");
    app.add_option("--host", host, "with --init: the address at which players reach this server");
    app.add_option("--port", port, "with --init: the UDP port")->check(CLI::Range(1, 65535));
    app.add_option("--listen", listen, "with --config: the address to listen on, when not the region's host");
    app.add_option("--sockets", sockets,
                   "with --config: sockets on the port, each served by a thread of its own (0: one for every three "
                   "cores, at most 4)")
        ->check(CLI::Range(0, 4));
    try {
        app.parse(argc, argv);
        // Equal means both are empty, as with no arguments at all; the parser has already refused
        // both together.
        if (init.empty() == config.empty()) {
            throw CLI::ValidationError("--init FILE or --config FILE", "one of the two is needed");
        }
    } catch (const CLI::ParseError& error) {
        return app.exit(error) == 0 ? 0 : 2;
    }
    try {
        if (!init.empty()) {
            return tolvane::Init(init, region, host, port);
        }
        // The default "eu" is meant for --init. With --config alone an empty code goes on, and
        // Serve takes the file's first region, whatever its code.
        return tolvane::Serve(config, configOption->count() && app.count("--region") ? region : std::string(), listen,
                              sockets);
    } catch (const std::exception& error) {
        fmt::print(stderr, "tolvane-rooms: {}\n", error.what());
        return 1;
    }
}
