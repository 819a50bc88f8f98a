#pragma once

#include "engine/async/Task.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tolvane {

struct HttpRequest {
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    std::chrono::milliseconds timeout{10'000}; // real time, for the whole exchange
    std::size_t maxReplyBytes = 1 << 20;
};

struct HttpResponse {
    int status = 0; // 0 when no reply arrived
    std::string body;
    std::string error; // empty exactly when a complete reply with a status below 400 arrived

    bool Succeeded() const { return error.empty(); }
};

/// A request under way. Destroying it aborts the request.
class HttpExchange {
public:
    virtual ~HttpExchange() = default;

    /// The response, once, when the exchange is over. Never blocks.
    virtual std::optional<HttpResponse> TakeResponse() = 0;
};

/// Sends POST requests in the background. Reached through `Provider<HttpClient>`.
///
/// Headers and bodies carry credentials, so a request only ever goes to the origin in its URL: a redirect is followed
/// within that origin and is a failure otherwise. Plain HTTP is spoken to this machine only.
class HttpClient {
public:
    virtual ~HttpClient() = default;

    virtual std::unique_ptr<HttpExchange> Post(HttpRequest request) = 0;
    /// The same for the frame loop. Cancelling aborts the request; every other failure is in the response.
    Task<HttpResponse> PostAsync(HttpRequest request, CancellationToken token);
};

/// False for a text with control characters, which could end its header and begin another.
bool IsSafeHeaderText(std::string_view text);

} // namespace tolvane
