#pragma once

#include <string>

namespace tolvane::GoldFormat {

/// "999", "1.3K", "15M", "2B". The unit follows the amount, not its rounded text: 999,999 is "1000K".
std::string Abbreviate(int value);

} // namespace tolvane::GoldFormat
