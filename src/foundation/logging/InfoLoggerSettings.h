#pragma once

#include "engine/math/Color.h"
#include "foundation/singletons/SingletonSettingsAsset.h"

#include <algorithm>

namespace tolvane {

/// Switches named loggers and their levels. A logger that has no definition writes everything.
class InfoLoggerSettings final : public SingletonSettingsAsset<InfoLoggerSettings> {
public:
    struct LoggerDefinition {
        std::string path; // this and the two colours serve authoring only
        std::string loggerName;
        bool isEnabled = true;
        Color defaultColor = Color::White;
        Color overridedColor = Color::White;
        bool debugLogsEnabled = true;
        bool warningsLogsEnabled = true;
        bool errorLogsEnabled = true;
        bool exceptionLogsEnabled = true;
    };

    std::vector<LoggerDefinition> definitions;

    /// The first of exactly that name, or null.
    const LoggerDefinition* FindLoggerDefinition(std::string_view loggerName) const {
        const auto found = std::ranges::find(definitions, loggerName, &LoggerDefinition::loggerName);
        return found != definitions.end() ? &*found : nullptr;
    }
};

} // namespace tolvane
