#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <random>
#include <stdexcept>
#include <thread>
#include <vector>

namespace tolvane {

/// A bad line between one client and a server on loopback: each datagram, either way, is held for a delay with jitter
/// or dropped. It lets through at most `maxPackets` and stops by itself after `lifetime`.
class UdpRelay {
public:
    struct Line {
        double delaySeconds = 0.075;  // each way
        double jitterSeconds = 0.015; // plus or minus, evenly spread
        double loss = 0.1;
        std::uint32_t seed = 7;
        int maxPackets = 200000;
        std::chrono::seconds lifetime{60};
    };

    UdpRelay(int serverPort, Line line) : _line(line), _random(line.seed) {
        _socket = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in own{};
        own.sin_family = AF_INET;
        own.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (_socket < 0 || ::bind(_socket, reinterpret_cast<sockaddr*>(&own), sizeof own) != 0) {
            throw std::runtime_error("The relay found no loopback port.");
        }
        socklen_t size = sizeof own;
        ::getsockname(_socket, reinterpret_cast<sockaddr*>(&own), &size);
        _port = ntohs(own.sin_port);
        _server.sin_family = AF_INET;
        _server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        _server.sin_port = htons(static_cast<std::uint16_t>(serverPort));
        // The server sees the relay's own port, so one socket serves both ways.
        _thread = std::thread([this] { Run(); });
    }

    ~UdpRelay() {
        _stop = true;
        _thread.join();
        ::close(_socket);
    }

    UdpRelay(const UdpRelay&) = delete;
    UdpRelay& operator=(const UdpRelay&) = delete;

    int Port() const { return _port; }
    /// Holds what the server sends for that many s more than the line does, from now on: one way slow, as a queue
    /// on the way down makes it.
    void DelayFromServer(double seconds) { _extraFromServer = seconds; }
    int Dropped() const { return _dropped; }
    int Passed() const { return _passed; }

private:
    using Clock = std::chrono::steady_clock;
    struct Held {
        Clock::time_point due;
        sockaddr_in to;
        std::vector<std::uint8_t> bytes;
    };

    void Run() {
        const Clock::time_point end = Clock::now() + _line.lifetime;
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        std::vector<std::uint8_t> buffer(65536);
        while (!_stop && Clock::now() < end && _passed + _dropped < _line.maxPackets) {
            pollfd wait{.fd = _socket, .events = POLLIN, .revents = 0};
            ::poll(&wait, 1, 1);
            if (wait.revents & POLLIN) {
                sockaddr_in from{};
                socklen_t size = sizeof from;
                const ssize_t got =
                    ::recvfrom(_socket, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &size);
                if (got > 0) {
                    const bool fromServer = from.sin_port == _server.sin_port;
                    if (!fromServer) {
                        _client = from;
                        _hasClient = true;
                    }
                    if (unit(_random) < _line.loss || (fromServer && !_hasClient)) {
                        ++_dropped;
                    } else {
                        const double delay = _line.delaySeconds + (unit(_random) * 2.0 - 1.0) * _line.jitterSeconds +
                                             (fromServer ? _extraFromServer.load() : 0.0);
                        _held.push_back({Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                            std::chrono::duration<double>(delay)),
                                         fromServer ? _client : _server,
                                         {buffer.begin(), buffer.begin() + got}});
                    }
                }
            }
            const Clock::time_point now = Clock::now();
            for (auto each = _held.begin(); each != _held.end();) {
                if (each->due <= now) {
                    ::sendto(_socket, each->bytes.data(), each->bytes.size(), 0,
                             reinterpret_cast<const sockaddr*>(&each->to), sizeof each->to);
                    ++_passed;
                    each = _held.erase(each);
                } else {
                    ++each;
                }
            }
        }
    }

    Line _line;
    std::mt19937 _random;
    int _socket = -1;
    int _port = 0;
    sockaddr_in _server{};
    sockaddr_in _client{};
    bool _hasClient = false;
    std::deque<Held> _held;
    std::atomic<bool> _stop = false;
    std::atomic<double> _extraFromServer = 0.0;
    std::atomic<int> _dropped = 0;
    std::atomic<int> _passed = 0;
    std::thread _thread;
};

} // namespace tolvane
