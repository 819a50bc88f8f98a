#include "services/http/HttpClient.h"

#include <algorithm>

namespace tolvane {

bool IsSafeHeaderText(std::string_view text) {
    return std::ranges::none_of(text, [](unsigned char c) { return c < 0x20 || c == 0x7F; });
}

} // namespace tolvane
