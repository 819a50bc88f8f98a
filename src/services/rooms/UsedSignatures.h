#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <queue>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace tolvane {

/// The Hello signatures that have let a connection in, so that a copy of one lets in nobody else. Each is kept while
/// its stamp is within the window, and the record is bounded in count: when it is full, the signature with the oldest
/// stamp makes room, and from then on no signature stamped at or before that one is taken, so that a signature that
/// had to be forgotten can't be used again. A flood of fresh Hellos can so raise the oldest stamp taken, never fill
/// memory; honest games stamp the current second and stay well ahead of it.
class UsedSignatures {
public:
    static constexpr std::size_t DefaultCapacity = 1 << 17; // some 60 bytes each

    explicit UsedSignatures(std::int64_t windowSeconds, std::size_t capacity = DefaultCapacity);

    /// Whether a signature of that stamp may let a connection in: not seen before, and stamped after every one that
    /// had to be forgotten to make room. `hmac` is the 64 hexadecimal digits that the Hello carried.
    bool MayUse(std::string_view hmac, std::int64_t stamp) const;
    /// Records a signature that has let a connection in; forgets those whose window has passed by `unixNow`, and the
    /// oldest one when the record is full.
    void Use(std::string_view hmac, std::int64_t stamp, std::int64_t unixNow);

    std::size_t Count() const { return _seen.size(); }
    /// Signatures stamped at or before it are refused; the smallest stamp there is until the record first fills.
    std::int64_t Floor() const { return _floor; }

private:
    using Entry = std::pair<std::int64_t, std::uint64_t>; // stamp, key

    static std::uint64_t KeyOf(std::string_view hmac);

    std::int64_t _window;
    std::size_t _capacity;
    std::int64_t _floor = INT64_MIN;
    std::unordered_set<std::uint64_t> _seen;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> _byStamp; // the oldest stamp on top
};

} // namespace tolvane
