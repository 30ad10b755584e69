#pragma once
#include <type_traits>
#include <utility>

#include "engine/core/Object.h"

namespace eng {

// A callback that reaches its owner through a weak handle: it calls pMember while the owner lives
// and does nothing from the moment the owner is destroyed, so a delegate, a button or a timer
// that outlives the scene object it was given to never calls into freed memory.
template <typename O, typename C, typename... Args>
    requires std::is_base_of_v<C, O>
auto Bind(O* pOwner, void (C::*pMember)(Args...)) {
    return [self = Ref<O>(pOwner), pMember](Args... pArgs) {
        if (O* owner = self.Get()) (owner->*pMember)(std::forward<Args>(pArgs)...);
    };
}

template <typename O, typename C, typename... Args>
    requires std::is_base_of_v<C, O>
auto Bind(O* pOwner, void (C::*pMember)(Args...) const) {
    return [self = Ref<O>(pOwner), pMember](Args... pArgs) {
        if (const O* owner = self.Get()) (owner->*pMember)(std::forward<Args>(pArgs)...);
    };
}

}  // namespace eng
