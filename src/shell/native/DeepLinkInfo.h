#pragma once

#include <map>
#include <string>
#include <string_view>

namespace tolvane {

/// A link that opened the game, taken apart. Of a text that is no absolute URI only `url` is set.
struct DeepLinkInfo {
    DeepLinkInfo() = default;
    explicit DeepLinkInfo(std::string link);

    /// Sets every field but `url`. Only query pieces of the form name=value count; of two equal names the later wins.
    void ParseUrl(std::string_view link);

    std::string url;
    std::string scheme;                                 // lower case
    std::string host;                                   // lower case, without user and port
    std::string path;                                   // still percent-encoded; "/" when the link has none
    std::map<std::string, std::string> queryParameters; // percent-decoded; a '+' stays a '+'
};

} // namespace tolvane
