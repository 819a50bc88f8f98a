#pragma once

#include <string>
#include <string_view>

namespace tolvane::TolvaneHelpers::Other {

/// Ends the game after this frame.
void Quit();
/// The name of the project folder.
std::string GetProjectName();
/// The platform's identifier of this device.
std::string DeviceID();
/// "1.2.3" gives 1002003, in wrapping 32-bit arithmetic. A part that is no integer is logged and gives -1.
int VersionToNumber(std::string_view version);
std::string GetClipboardText();

} // namespace tolvane::TolvaneHelpers::Other
