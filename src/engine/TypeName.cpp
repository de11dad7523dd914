/*
 * Turns a type_info into a bare class name, falling back to the raw name when demangling fails.
 */
#include "engine/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace flasko {

std::string DemangledShortName(const std::type_info& info) {
    int status = 0;
    // __cxa_demangle returns malloc'd memory, hence std::free.
    std::unique_ptr<char, void (*)(void*)> full(abi::__cxa_demangle(info.name(), nullptr, nullptr, &status),
                                                std::free);
    std::string name = (status == 0 && full) ? full.get() : info.name();
    // Drop template arguments, then the namespace path.
    if (auto lt = name.find('<'); lt != std::string::npos) name.erase(lt);
    // Arguments go first: in a::Box<b::Item> the last "::" would otherwise sit inside them.
    if (auto colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
    return name;
}

}  // namespace flasko
