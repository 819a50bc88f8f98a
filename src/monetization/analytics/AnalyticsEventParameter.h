/*
 * Holds one event value as a 64-bit integer, a double or a string, and pairs it with a name for
 * the lists that services take. Callers go through the static factories, which fold the narrower
 * kinds into those three; receivers read the variant or its text.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tolvane {

/// One typed value of an analytics event.
class AnalyticsEventParameter {
public:
    // Same order as the alternatives of Variant, since Type() casts the index: a double has index
    // 1, which is DOUBLE.
    enum class ParameterType { LONG, DOUBLE, STRING };
    using Variant = std::variant<std::int64_t, double, std::string>;

    static AnalyticsEventParameter IntParam(int value) { return LongParam(value); }
    static AnalyticsEventParameter LongParam(std::int64_t value) { return AnalyticsEventParameter(value); }
    // Widening keeps the float's rounding: 0.1f is stored as about 0.100000001.
    static AnalyticsEventParameter FloatParam(float value) { return DoubleParam(value); }
    static AnalyticsEventParameter DoubleParam(double value) { return AnalyticsEventParameter(value); }
    static AnalyticsEventParameter StringParam(std::string_view value) {
        return AnalyticsEventParameter(std::string(value));
    }
    /// Booleans travel as the strings "true" and "false".
    static AnalyticsEventParameter BoolParam(bool value) { return StringParam(value ? "true" : "false"); }

    ParameterType Type() const { return static_cast<ParameterType>(_value.index()); }
    const Variant& Value() const { return _value; }
    std::string ConvertToString() const;

private:
    explicit AnalyticsEventParameter(Variant value) : _value(std::move(value)) {}

    Variant _value;
};

// Owns a copy of the name, so a temporary string may be passed.
struct NamedAnalyticsParameter {
    NamedAnalyticsParameter(std::string_view parameterName, AnalyticsEventParameter parameterValue)
        : name(parameterName), value(std::move(parameterValue)) {}

    std::string name;
    AnalyticsEventParameter value;
};

/// In the order in which they are sent.
using AnalyticsParameters = std::vector<NamedAnalyticsParameter>;

} // namespace tolvane
