#pragma once

#include "shell/remoteconfig/VarnexEndpoint.h"

#include <map>

/// The two calls of the remote-configuration service. They keep no state and retry nothing; a failure is a VarnexError
/// or a JsonError.
namespace tolvane::VarnexClient {

/// Flag keys with the compact JSON text of their values.
using Flags = std::map<std::string, std::string, std::less<>>;
/// What the service may target a player by, sent in this order.
using Properties = std::vector<std::pair<std::string, std::string>>;

struct Caller {
    std::string accessToken;
    std::string userId;
};

/// Sends nothing when there are no keys.
Task<Flags> EvaluateAsync(VarnexEndpoint endpoint, Caller caller, std::vector<std::string> keys, Properties properties,
                          CancellationToken token);
/// Throws at once without a token.
Task<Flags> EvaluateAuthenticatedAsync(VarnexEndpoint endpoint, Caller caller, std::vector<std::string> keys,
                                       Properties properties, CancellationToken token);
Task<Flags> EvaluatePublicAsync(VarnexEndpoint endpoint, std::vector<std::string> keys, Properties properties,
                                CancellationToken token);
/// Sends nothing when there are no properties.
Task<> SendPropertiesAsync(VarnexEndpoint endpoint, Caller caller, Properties properties, CancellationToken token);

/// The members of the reply's "features" object that are not null; empty when it has no such object.
Flags ParseFeatures(std::string_view responseText);

} // namespace tolvane::VarnexClient
