#pragma once
// The run-time type name of an object without namespaces, as log lines show it ("LevelManager").
#include <string>
#include <string_view>
#include <typeinfo>

namespace flasko {

std::string DemangledShortName(const std::type_info& info);

template <class T>
std::string TypeNameOf(const T& obj) {
    if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return "String";  // a plain text written on behalf of a caller
    } else {
        return DemangledShortName(typeid(obj));
    }
}

}  // namespace flasko
