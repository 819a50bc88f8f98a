#include "engine/input/internal/DeviceState.h"

#include "engine/core/GameStatic.h"

#include <algorithm>

namespace tolvane {
namespace {

GameStatic<DeviceState> state;

const DeviceState::Control& Find(const DeviceState::Controls& controls, std::string_view name) {
    static constexpr DeviceState::Control Idle;
    const auto found = controls.find(name);
    return found == controls.end() ? Idle : found->second;
}

} // namespace

void DeviceState::Control::Set(float newValue) {
    const bool wasDown = IsDown();
    value = newValue;
    reported = true;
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
    const bool isKey = path.starts_with(KeyPrefix);
    Controls& controls = isKey ? keys : others;
    const std::string_view name = isKey ? path.substr(KeyPrefix.size()) : path;
    const auto found = controls.find(name);
    return found != controls.end() ? found->second : controls[std::string(name)];
}

} // namespace tolvane
