#pragma once
#include <string>
#include <typeinfo>

namespace eng {

// The unqualified class name of a type ("TimerManager" for game::TimerManager).
std::string DemangledName(const std::type_info& pType);

template <typename T>
std::string TypeName() {
    return DemangledName(typeid(T));
}

}  // namespace eng
