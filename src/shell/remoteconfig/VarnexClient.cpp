/*
 * Builds the JSON posts that evaluate flags and report properties, and turns an unsuccessful reply
 * into a VarnexError. Both evaluation variants end in EvaluateAsync, where the Caller's token
 * decides whether the request is tied to a player. A successful reply with a body goes through
 * ParseFeatures, which hands each value on as JSON text for others to parse.
 */
#include "shell/remoteconfig/VarnexClient.h"

#include "engine/core/Json.h"
#include "engine/core/Time.h"
#include "engine/core/Uuid.h"

#include <nlohmann/json.hpp>

namespace tolvane::VarnexClient {
namespace {

void RequireConfigured(const VarnexEndpoint& endpoint) {
    if (!endpoint.IsConfigured()) {
        throw VarnexError("Varnex base URL / environment id is not configured.");
    }
}

std::string PathOf(const VarnexEndpoint& endpoint, std::string_view call) {
    return fmt::format("/v1/client/environments/{}/{}", endpoint.environmentId, call);
}

// Assigns by name, so the last value wins when a name occurs twice.
Json ObjectOf(const Properties& properties) {
    Json object = Json::object();
    for (const auto& [name, value] : properties) {
        object[name] = value;
    }
    return object;
}

} // namespace

Task<Flags> EvaluateAsync(VarnexEndpoint endpoint, Caller caller, std::vector<std::string> keys, Properties properties,
                          CancellationToken token) {
    // Comes before the shortcut for empty keys, so a missing configuration throws even when there
    // is nothing to ask.
    RequireConfigured(endpoint);
    if (keys.empty()) {
        co_return Flags();
    }
    Json body = Json::object();
    body["keys"] = keys;
    // The id goes out only together with a token; a caller with an id alone is evaluated as if
    // anonymous.
    if (!caller.accessToken.empty() && !caller.userId.empty()) {
        body["user_id"] = caller.userId;
    }
    if (!properties.empty()) {
        body["properties"] = ObjectOf(properties);
    }

    const HttpResponse response = co_await endpoint.PostAsync(PathOf(endpoint, "features/evaluate-batch"),
                                                              PrintJson(body), caller.accessToken, token);
    if (!response.Succeeded()) {
        throw VarnexError(fmt::format("Varnex evaluate failed: {} {}", response.status, response.error));
    }
    // An empty body on success means no flags and is kept away from the parser.
    co_return response.body.empty() ? Flags() : ParseFeatures(response.body);
}

Task<Flags> EvaluateAuthenticatedAsync(VarnexEndpoint endpoint, Caller caller, std::vector<std::string> keys,
                                       Properties properties, CancellationToken token) {
    // This is a plain function, not a coroutine, so the throw happens in the call itself and not
    // when the task is awaited.
    if (caller.accessToken.empty()) {
        throw VarnexError("Varnex authenticated evaluate requires an access token.");
    }
    return EvaluateAsync(std::move(endpoint), std::move(caller), std::move(keys), std::move(properties),
                         std::move(token));
}

Task<Flags> EvaluatePublicAsync(VarnexEndpoint endpoint, std::vector<std::string> keys, Properties properties,
                                CancellationToken token) {
    // The empty Caller makes EvaluateAsync leave out "user_id" and PostAsync leave out the
    // Authorization header.
    return EvaluateAsync(std::move(endpoint), {}, std::move(keys), std::move(properties), std::move(token));
}

Task<> SendPropertiesAsync(VarnexEndpoint endpoint, Caller caller, Properties properties, CancellationToken token) {
    RequireConfigured(endpoint);
    // Checked before the properties, so a missing token throws even when there is nothing to send.
    if (caller.accessToken.empty()) {
        throw VarnexError("Varnex SendProperties requires an access token.");
    }
    if (properties.empty()) {
        co_return;
    }
    const Json body = {{"user_id", caller.userId},
                       {"id", NewUuid()},
                       {"timestamp", Time::UnixSeconds()},
                       {"properties", ObjectOf(properties)}};

    const HttpResponse response =
        co_await endpoint.PostAsync(PathOf(endpoint, "properties"), PrintJson(body), caller.accessToken, token);
    if (!response.Succeeded()) {
        throw VarnexError(fmt::format("Varnex properties update failed: {} {}", response.status, response.error));
    }
}

// Given {"features":{"a":5,"b":null,"c":"x"}}, the result maps a to 5 and c to "x" with its quotes
// kept, and has no b.
Flags ParseFeatures(std::string_view responseText) {
    const Json reply = ParseJson(responseText);
    if (!reply.is_object()) {
        throw JsonError("The JSON must be an object.");
    }
    Flags flags;
    if (const auto features = reply.find("features"); features != reply.end() && features->is_object()) {
        for (const auto& feature : features->items()) {
            // A null counts as no answer, which lets the config service keep its cached or
            // built-in text for that flag.
            if (!feature.value().is_null()) {
                flags[feature.key()] = PrintJson(feature.value());
            }
        }
    }
    return flags;
}

} // namespace tolvane::VarnexClient
