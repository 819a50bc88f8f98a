#include "shell/native/DeepLinkInfo.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace tolvane {
namespace {

/// Removes and returns what stands before the first of the delimiters, which itself stays.
std::string_view TakeUntil(std::string_view& text, std::string_view delimiters) {
    const std::string_view taken = text.substr(0, text.find_first_of(delimiters));
    text.remove_prefix(taken.size());
    return taken;
}

bool Skip(std::string_view& text, std::string_view prefix) {
    const bool found = text.starts_with(prefix);
    text.remove_prefix(found ? prefix.size() : 0);
    return found;
}

std::string LowerCase(std::string_view text) {
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower;
}

bool IsScheme(std::string_view text) {
    const auto allowed = [](unsigned char c) { return std::isalnum(c) || c == '+' || c == '-' || c == '.'; };
    return !text.empty() && std::isalpha(static_cast<unsigned char>(text[0])) && std::ranges::all_of(text, allowed);
}

std::string_view HostOf(std::string_view authority) {
    authority.remove_prefix(authority.rfind('@') + 1); // npos + 1 is 0
    return authority.substr(0, authority.find(':', authority.find(']') + 1));
}

std::string PercentDecoded(std::string_view text) {
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char byte = 0;
        const char* digits = text.data() + i + 1;
        if (text[i] == '%' && i + 2 < text.size() && std::from_chars(digits, digits + 2, byte, 16).ptr == digits + 2) {
            decoded += static_cast<char>(byte);
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

} // namespace

DeepLinkInfo::DeepLinkInfo(std::string link) : url(std::move(link)) {
    ParseUrl(url);
}

void DeepLinkInfo::ParseUrl(std::string_view link) {
    link = TakeUntil(link, "#");
    const std::string_view schemeText = TakeUntil(link, ":");
    if (!IsScheme(schemeText) || !Skip(link, ":")) {
        return;
    }
    scheme = LowerCase(schemeText);
    host = Skip(link, "//") ? LowerCase(HostOf(TakeUntil(link, "/?"))) : "";
    path = TakeUntil(link, "?");
    if (path.empty()) {
        path = "/";
    }

    while (!link.empty()) {
        link.remove_prefix(1); // the '?' or a '&'
        std::string_view piece = TakeUntil(link, "&");
        if (std::ranges::count(piece, '=') == 1) {
            const std::string_view name = TakeUntil(piece, "=");
            queryParameters[PercentDecoded(name)] = PercentDecoded(piece.substr(1));
        }
    }
}

} // namespace tolvane
