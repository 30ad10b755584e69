/*
 * Turns a compiler's type name into a bare class name, falling back to the raw name when
 * demangling fails.
 */
#include "engine/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace eng {

std::string DemangledName(const std::type_info& pType) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence free as the deleter.
    std::unique_ptr<char, void (*)(void*)> full(abi::__cxa_demangle(pType.name(), nullptr, nullptr, &status),
                                                std::free);
    std::string name = (status == 0 && full) ? full.get() : pType.name();
    // Drop template arguments, then any namespace qualification.
    if (const auto lt = name.find('<'); lt != std::string::npos) name.erase(lt);
    // The cut at '<' must come first, or rfind could land inside an argument: eng::Box<game::Item>
    // becomes eng::Box, then Box.
    if (const auto colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
    return name;
}

}  // namespace eng
