#include "foundation/helpers/OtherExtensions.h"

#include "engine/core/Log.h"
#include "engine/core/Provider.h"
#include "engine/core/TypeName.h"
#include "foundation/helpers/FileHelpers.h"
#include "services/device/Device.h"

namespace tolvane::OtherExtensions {
namespace {

std::string LinkTo(const StackFrame& frame) {
    if (frame.file.empty()) {
        const std::string place = fmt::format("<filename unknown>:{}:{} - {}", frame.line, frame.column,
                                              frame.method.empty() ? "no_method" : frame.method);
        return fmt::format(R"(<a href="{0}">{0}</a>)", place);
    }
    return fmt::format(R"(<a href="{0}" line="{1}">{0}:{1}</a>)",
                       TolvaneHelpers::File::NormalPathToRelativePath(frame.file), frame.line);
}

} // namespace

std::string ParseException(const std::exception& exception) {
    return fmt::format("{}: {}", FullTypeName(typeid(exception)), exception.what());
}

std::string ParseException(const std::exception_ptr& exception) {
    try {
        if (exception) {
            std::rethrow_exception(exception);
        }
        return {};
    } catch (const std::exception& known) {
        return ParseException(known);
    } catch (...) {
        return ErrorMessage(exception);
    }
}

void LogException(const std::exception& exception) {
    Log::Error(ParseException(exception));
}

void LogException(const std::exception_ptr& exception) {
    Log::Error(ParseException(exception));
}

std::string StacktraceToLog(const StackTrace& stackTrace) {
    std::string block = "### PARSE EXCEPTION BEGIN ###\n";
    for (const StackFrame& frame : stackTrace) {
        try {
            block += "\tat " + LinkTo(frame);
        } catch (const std::exception& error) {
            LogException(error);
            block += "Can't parse stacktrace";
        }
        block += &frame == &stackTrace.back() ? "" : "\n";
    }
    return block + "\n### PARSE EXCEPTION END ###\n";
}

void detail::LogListenerFailure(const std::type_info& actionType) {
    Log::Error("Exception occured in action {}.\n{}", FullTypeName(actionType), ParseException());
}

Color ToColorFromHex(std::string_view hex) {
    const std::optional<Color> color = Color::Parse(hex);
    if (!color) {
        Log::Error(hex);
    }
    return color.value_or(Color::White);
}

std::string ToHexFromColor(const Color& color) {
    const Color32 bytes = color;
    return fmt::format("{:02X}{:02X}{:02X}{:02X}", bytes.r, bytes.g, bytes.b, bytes.a);
}

void CopyToClipboard(const std::string& s) {
    Provider<Device>::Get().SetClipboardText(s);
}

} // namespace tolvane::OtherExtensions
