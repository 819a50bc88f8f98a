/*
 * Assembles a service request from the base URL, fixed headers and limits, and hands it to the
 * shared HttpClient.
 */
#include "shell/remoteconfig/VarnexEndpoint.h"

#include "engine/core/Provider.h"

#include <fmt/format.h>

namespace tolvane {

// Not a coroutine: both views are copied into the request before it returns, so they need not
// outlive the call. The path must begin with a slash, as it is appended to the base URL unchanged.
Task<HttpResponse> VarnexEndpoint::PostAsync(std::string_view path, std::string body, std::string_view accessToken,
                                             CancellationToken token) const {
    HttpRequest request{.url = fmt::format("{}{}", baseUrl, path),
                        .headers = {{"Content-Type", "application/json"},
                                    {"Accept", "application/json"},
                                    {"User-Agent", "VarnexClient/1.0"}},
                        .body = std::move(body),
                        .timeout = std::chrono::seconds(TimeoutSeconds),
                        .maxReplyBytes = MaxReplyBytes};
    if (!accessToken.empty()) {
        request.headers.emplace_back("Authorization", fmt::format("Bearer {}", accessToken));
    }
    return Provider<HttpClient>::Get().PostAsync(std::move(request), std::move(token));
}

} // namespace tolvane
