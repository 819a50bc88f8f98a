#pragma once

#include "engine/async/Task.h"
#include "services/http/HttpClient.h"

#include <string>

namespace tolvane {

/// A call to the remote-configuration service failed. The message never holds a token or a piece of a reply.
struct VarnexError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// One environment of the remote-configuration service.
struct VarnexEndpoint {
    static constexpr int TimeoutSeconds = 10;
    /// All flags together are a few kilobytes, and a reply is parsed within a frame.
    static constexpr std::size_t MaxReplyBytes = 128 * 1024;

    std::string baseUrl;
    std::string environmentId;

    bool IsConfigured() const { return !baseUrl.empty() && !environmentId.empty(); }

    /// Posts JSON to a path of the service, as the token's bearer unless that is empty.
    Task<HttpResponse> PostAsync(std::string_view path, std::string body, std::string_view accessToken,
                                 CancellationToken token) const;
};

} // namespace tolvane
