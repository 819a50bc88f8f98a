#include "foundation/helpers/JsonExtensions.h"

#include "engine/core/Strings.h"

namespace tolvane {

bool TolvaneHelpers::Json::IsValidJson(std::string_view strInput, bool forceTryParse) {
    const std::string_view text = strings::Trim(strInput);
    const bool enclosed =
        (text.starts_with('{') && text.ends_with('}')) || (text.starts_with('[') && text.ends_with(']'));
    if (!enclosed || !forceTryParse) {
        return enclosed;
    }
    try {
        Fields::Read(text, [](Fields&) {});
        return true;
    } catch (const JsonError&) {
        return false;
    }
}

} // namespace tolvane
