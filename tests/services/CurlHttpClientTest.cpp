/*
 * Drives CurlHttpClient against loopback servers over HTTP and HTTPS. It checks what the client
 * reports when an exchange goes wrong and which requests it sends at all. Each test passes its
 * requests through Exchange, which blocks until there is a response, and some then look at
 * Requests() to see whether anything reached the server.
 */
#include "services/http/CurlHttpClient.h"

#include "support/LoopbackServer.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <thread>

namespace tolvane {
namespace {

using namespace std::chrono_literals;
using Reply = LoopbackServer::Reply;
using Request = LoopbackServer::Request;
using testing::HasSubstr;

// Polls every millisecond with no limit of its own, so a test ends only if the client turns each
// failure, a timeout included, into a response.
HttpResponse Exchange(HttpClient& client, HttpRequest request) {
    const std::unique_ptr<HttpExchange> exchange = client.Post(std::move(request));
    for (;; std::this_thread::sleep_for(1ms)) {
        if (std::optional<HttpResponse> response = exchange->TakeResponse()) {
            return *response;
        }
    }
}

HttpRequest WithCredentials(std::string url) {
    return {.url = std::move(url), .headers = {{"Authorization", "Bearer secret"}}, .body = "ping"};
}

TEST(CurlHttpClient, EveryWayOfGoingWrongIsAFailureWithItsStatus) {
    struct Case {
        const char* name;
        Reply reply;
        int status;
    };
    const Case cases[] = {
        {"server error", {.status = 500}, 500},
        {"silence", {.silent = true}, 0},
        {"half a body", {.body = std::string(100, 'x'), .cutShort = true}, 200},
        {"oversized body", {.body = std::string(1001, 'x')}, 200},
        {"endless redirects", {.status = 307, .location = "/again"}, 307},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const LoopbackServer server([&](const Request&) { return row.reply; });
        CurlHttpClient client;
        // Only the silent row has to run into its timeout, so it gets 100 ms. The limit of 1000
        // bytes is one short of the oversized body's 1001.
        const HttpResponse response =
            Exchange(client, {.url = server.Url(), .timeout = row.reply.silent ? 100ms : 10s, .maxReplyBytes = 1000});
        EXPECT_FALSE(response.Succeeded());
        EXPECT_EQ(response.status, row.status);
    }
}

TEST(CurlHttpClient, CredentialsFollowARedirectWithinTheOriginOnly) {
    const LoopbackServer stranger([](const Request&) { return Reply{}; });
    const LoopbackServer home([&](const Request& request) {
        if (request.path == "/new") {
            return Reply{.body = request.headers.at("Authorization") + " " + request.body};
        }
        // A 307 keeps the method and the body, so /new can echo "ping" along with the header.
        return Reply{.status = 307, .body = "moved", .location = request.path == "/old" ? "/new" : stranger.Url()};
    });
    CurlHttpClient client;

    EXPECT_EQ(Exchange(client, WithCredentials(home.Url() + "/old")).body, "Bearer secret ping");
    EXPECT_FALSE(Exchange(client, WithCredentials(home.Url() + "/away")).Succeeded());
    EXPECT_TRUE(stranger.Requests().empty());
}

TEST(CurlHttpClient, UnsafeRequestsNeverLeave) {
    const LoopbackServer server([](const Request&) { return Reply{}; });
    CurlHttpClient client;

    // Sent as it is, the line break in the value would begin a second header.
    EXPECT_FALSE(Exchange(client, {.url = server.Url(), .headers = {{"A", "b\r\nX-Admin: 1"}}}).Succeeded());
    EXPECT_TRUE(server.Requests().empty());
    // Names under .invalid never resolve, so the text of the error tells a refusal of plain HTTP
    // from a failed lookup.
    EXPECT_THAT(Exchange(client, WithCredentials("http://config.invalid/")).error, HasSubstr("HTTPS"));
    EXPECT_FALSE(Exchange(client, {.url = "file:///etc/hostname"}).Succeeded());
}

TEST(CurlHttpClient, TrustsOnlyAKnownCertificateMadeOutToTheHost) {
    const LoopbackServer server([](const Request&) { return Reply{}; }, LoopbackServer::Scheme::Https);
    const std::string namedUrl = fmt::format("https://localhost:{}", server.Port());
    const std::string roots = fmt::format("{}tolvane-roots-{}.pem", testing::TempDir(), server.Port());
    // The temporary stream closes at the end of this statement, so the file is complete before a
    // client is given its path.
    std::ofstream(roots) << server.Certificate();
    CurlHttpClient wary;
    CurlHttpClient trusting(roots);

    EXPECT_FALSE(Exchange(wary, WithCredentials(namedUrl)).Succeeded());
    EXPECT_FALSE(Exchange(trusting, WithCredentials(server.Url())).Succeeded()) << "another name";
    // Has to come before the exchange that succeeds, which does reach the server.
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_EQ(Exchange(trusting, WithCredentials(namedUrl)).error, "");
    std::filesystem::remove(roots);
}

} // namespace
} // namespace tolvane
