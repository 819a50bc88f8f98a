#pragma once

#include <string>
#include <string_view>

namespace tolvane {

class Driver;

/// Carries out one line of a script (docs/driving-by-script.md), and returns its answer: one line of JSON, or
/// nothing for a blank line or a comment.
std::string Execute(Driver& driver, std::string_view line);

} // namespace tolvane
