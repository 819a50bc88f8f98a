/*
 * Cuts a comma-separated list into names without surrounding blanks, for the tables that
 * TOLVANE_ENUM_NAMES builds.
 */
#include "engine/core/EnumNames.h"

#include "engine/core/Strings.h"

namespace tolvane {

std::vector<std::string_view> detail::SplitNames(std::string_view list) {
    std::vector<std::string_view> names = strings::Split(list, ',');
    for (std::string_view& name : names) {
        name = strings::Trim(name);
    }
    return names;
}

} // namespace tolvane
