#pragma once

#include "engine/core/Log.h"
#include "foundation/data/UDateTime.h"
#include "foundation/helpers/OtherExtensions.h"

namespace tolvane {

/// Who called into the UI, and when.
struct UICallStacktraceInfo {
    std::string status;
    UDateTime dateTime;
    StackTrace stacktrace;
    std::string stacktraceString;

    void PrintToConsole() const { Log::Info(OtherExtensions::StacktraceToLog(stacktrace)); }
};

} // namespace tolvane
