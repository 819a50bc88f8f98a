#include "services/rooms/UsedSignatures.h"

#include <algorithm>

namespace tolvane {

UsedSignatures::UsedSignatures(std::int64_t windowSeconds, std::size_t capacity)
    : _window(windowSeconds), _capacity(std::max<std::size_t>(capacity, 1)) {}

std::uint64_t UsedSignatures::KeyOf(std::string_view hmac) {
    // The first 16 digits: a digest's bits are as good as random, and nobody can make two signatures share them
    // without the work of a collision of 64 bits.
    std::uint64_t key = 0;
    for (const char digit : hmac.substr(0, 16)) {
        const int value = digit >= '0' && digit <= '9' ? digit - '0' : (digit | 0x20) - 'a' + 10;
        key = key << 4 | static_cast<std::uint64_t>(value & 0xF);
    }
    return key;
}

bool UsedSignatures::MayUse(std::string_view hmac, std::int64_t stamp) const {
    return stamp > _floor && !_seen.contains(KeyOf(hmac));
}

void UsedSignatures::Use(std::string_view hmac, std::int64_t stamp, std::int64_t unixNow) {
    // A signature older than the window is refused by its check anyway.
    while (!_byStamp.empty() && _byStamp.top().first < unixNow - _window) {
        _seen.erase(_byStamp.top().second);
        _byStamp.pop();
    }
    while (_seen.size() >= _capacity) {
        _floor = std::max(_floor, _byStamp.top().first);
        _seen.erase(_byStamp.top().second);
        _byStamp.pop();
    }
    if (_seen.insert(KeyOf(hmac)).second) {
        _byStamp.emplace(stamp, KeyOf(hmac));
    }
}

} // namespace tolvane
