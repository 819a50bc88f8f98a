/*
 * Demangles type names; a name that can't be demangled stays as type_info has it.
 */
#include "engine/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace tolvane {

std::string FullTypeName(const std::type_info& type) {
    const std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr),
                                                           &std::free);
    return name ? name.get() : type.name();
}

std::string TypeName(const std::type_info& type) {
    const std::string name = FullTypeName(type);
    // Searching back from the first '<' passes over the template arguments: a::List<b::Item> gives
    // List<b::Item>.
    const std::size_t scope = name.rfind("::", name.find('<'));
    return scope == std::string::npos ? name : name.substr(scope + 2);
}

} // namespace tolvane
