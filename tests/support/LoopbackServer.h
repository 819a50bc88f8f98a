#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tolvane {

/// A real HTTP server on a free loopback port, as the far end of a test. It notes every request.
class LoopbackServer {
public:
    struct Request {
        std::string path;
        std::map<std::string, std::string> headers;
        std::string body;
    };

    struct Reply {
        int status = 200;
        std::string body;
        std::string location;  // for a redirect
        bool silent = false;   // keeps the connection open and says nothing
        bool cutShort = false; // announces the whole body, sends half of it and hangs up
    };

    enum class Scheme { Http, Https };

    /// `answer` runs on the server's threads, one call at a time.
    explicit LoopbackServer(std::function<Reply(const Request&)> answer, Scheme scheme = Scheme::Http);
    ~LoopbackServer();

    /// "http://127.0.0.1:PORT"
    std::string Url() const;
    /// The self-signed certificate of an HTTPS server, made out to "localhost", as PEM.
    std::string Certificate() const;
    int Port() const;
    std::vector<Request> Requests() const;

    /// An address at which connections are refused.
    static std::string DeadUrl() { return "http://127.0.0.1:1"; }

private:
    struct State;

    std::unique_ptr<State> _state;
};

} // namespace tolvane
