/*
 * Turns a polled exchange into a task for the frame loop, and screens header text for control
 * characters.
 */
#include "services/http/HttpClient.h"

#include "engine/async/Wait.h"
#include "engine/async/Workers.h"

#include <algorithm>

namespace tolvane {

Task<HttpResponse> HttpClient::PostAsync(HttpRequest request, CancellationToken token) {
    token.ThrowIfCancelled();
    const BackgroundWork inFlight;
    const std::unique_ptr<HttpExchange> exchange = Post(std::move(request));
    std::optional<HttpResponse> response;
    // TakeResponse hands the response over only once, so the predicate itself must store it.
    co_await WaitUntil([&] { return (response = exchange->TakeResponse()).has_value(); }, token);
    co_return std::move(*response);
}

bool IsSafeHeaderText(std::string_view text) {
    // Taken as unsigned, since a signed char would put UTF-8 bytes such as 0xC3 below 0x20.
    return std::ranges::none_of(text, [](unsigned char c) { return c < 0x20 || c == 0x7F; });
}

} // namespace tolvane
