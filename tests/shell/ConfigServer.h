#pragma once

#include "support/LoopbackServer.h"

#include <fmt/chrono.h>

namespace tolvane {

/// A remote-configuration service that works, but for the calls whose replies it is given. Its access tokens last an
/// hour and its refresh tokens a day, and every token begins with "secret".
class ConfigServer {
public:
    using Reply = LoopbackServer::Reply;
    /// By the last piece of the path: "token", "refresh", "evaluate-batch" or "properties".
    using Replies = std::map<std::string, Reply>;

    static constexpr int LiveGold = 777;

    explicit ConfigServer(Replies faults = {})
        : _server([replies = WithGoodReplies(std::move(faults))](const LoopbackServer::Request& request) {
              return replies.at(CallOf(request));
          }) {}

    std::string Url() const { return _server.Url(); }

    std::vector<LoopbackServer::Request> Requests(std::string_view call) const {
        std::vector<LoopbackServer::Request> requests = _server.Requests();
        std::erase_if(requests, [&](const auto& request) { return CallOf(request) != call; });
        return requests;
    }

private:
    static std::string CallOf(const LoopbackServer::Request& request) {
        return request.path.substr(request.path.rfind('/') + 1);
    }

    static std::string InHours(int hours) {
        return fmt::format("{:%FT%TZ}", fmt::gmtime(std::time(nullptr) + hours * std::time_t{3600}));
    }

    static Replies WithGoodReplies(Replies replies) {
        replies.insert({
            {"token",
             {.body = fmt::format(R"({{"access_token":"secret-minted","access_expires_at":"{}",)"
                                  R"("refresh_token":"secret-renewer","refresh_expires_at":"{}"}})",
                                  InHours(1), InHours(24))}},
            {"refresh",
             {.body = fmt::format(R"({{"access_token":"secret-refreshed","access_expires_at":"{}"}})", InHours(3))}},
            {"evaluate-batch",
             {.body = R"({"features":{"CurrencyConfig":{"defaultgold":777},"AdConfig":null,)"
                      R"("VehicleConfig":{"G63":{"free":true,"by_gold":5},"RX7":null}}})"}},
            {"properties", {}},
        });
        return replies;
    }

    LoopbackServer _server;
};

} // namespace tolvane
