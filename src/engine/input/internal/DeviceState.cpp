/*
 * Keeps the latest value of each named control and finds it by name. Paths that start with "key/"
 * lose that prefix and go to one map, other paths go to a second, so Edit("key/a") and
 * EditKey("a") reach the same entry. Lookups never add an entry. The editing calls do, and each
 * addition takes a new layout number.
 */
#include "engine/input/internal/DeviceState.h"

#include "engine/core/GameStatic.h"

#include <algorithm>
#include <atomic>

namespace tolvane {
namespace {

GameStatic<DeviceState> state;

const DeviceState::Control& Find(const DeviceState::Controls& controls, std::string_view name) {
    // One static object answers for each missing name, so its address is the same on every call.
    static constexpr DeviceState::Control Idle;
    const auto found = controls.find(name);
    return found == controls.end() ? Idle : found->second;
}

DeviceState::Control& FindOrAdd(DeviceState::Controls& controls, std::string_view name, bool& added) {
    if (const auto found = controls.find(name); found != controls.end()) {
        return found->second;
    }
    added = true;
    return controls[std::string(name)];
}

} // namespace

void DeviceState::Control::Set(float newValue) {
    const bool wasDown = IsDown();
    value = newValue;
    reported = true;
    // Or-ing keeps earlier edges: values 0, 1, 0 leave both pressed and released true.
    pressed |= IsDown() && !wasDown;
    released |= wasDown && !IsDown();
}

bool DeviceState::CaseBlindLess::operator()(std::string_view a, std::string_view b) const {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
    return std::ranges::lexicographical_compare(a, b, {}, lower, lower);
}

DeviceState& DeviceState::Current() {
    return *state;
}

const DeviceState::Control& DeviceState::Key(std::string_view name) const {
    return Find(keys, name);
}

const DeviceState::Control& DeviceState::At(std::string_view path) const {
    return path.starts_with(KeyPrefix) ? Key(path.substr(KeyPrefix.size())) : Find(others, path);
}

DeviceState::Control& DeviceState::Edit(std::string_view path) {
    if (path.starts_with(KeyPrefix)) {
        return EditKey(path.substr(KeyPrefix.size()));
    }
    bool added = false;
    Control& control = FindOrAdd(others, path, added);
    // Map nodes never move, but a reader that holds the idle control must look again once the name
    // exists.
    _layout = added ? NewLayout() : _layout;
    return control;
}

DeviceState::Control& DeviceState::EditKey(std::string_view name) {
    bool added = false;
    Control& control = FindOrAdd(keys, name, added);
    _layout = added ? NewLayout() : _layout;
    return control;
}

std::uint64_t DeviceState::NewLayout() {
    // Shared by all instances, so no two states get the same number.
    static std::atomic<std::uint64_t> last = 0;
    return ++last;
}

} // namespace tolvane
