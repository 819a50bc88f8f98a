/*
 * Builds the log text from the message and, if the data object holds an AdError, its code and
 * JSON: "No fill" with code 204 starts "No fill | Error 204 | ".
 */
#include "monetization/ads/AdInfo.h"

#include "engine/core/Json.h"
#include "services/ads/AdNetwork.h"

namespace tolvane {

std::string ErrorInfo::ToString() const {
    std::string text = Message.empty() ? "" : Message + " | ";
    if (const auto* record = std::any_cast<AdError>(&ErrorDataObject)) {
        const std::string json = Fields::Write(false, [error = *record](Fields& field) mutable {
            field("code", error.code);
            field("message", error.message);
        });
        text += fmt::format("Error {} | {}", record->code, json);
    }
    return text;
}

} // namespace tolvane
