#pragma once
#include <cstdint>

namespace game {

// Also the position of a language in every translation list.
enum class LanguageType : std::int32_t {
    Chinese = 0,
    English = 1,
    Japanese = 2,
};

}  // namespace game
