#pragma once

#include <string>
#include <typeinfo>

namespace tolvane {

/// The name with its namespace: "tolvane::Transform".
std::string FullTypeName(const std::type_info& type);
/// The name alone: "Transform".
std::string TypeName(const std::type_info& type);

template <class T>
std::string TypeName() {
    return TypeName(typeid(T));
}

} // namespace tolvane
