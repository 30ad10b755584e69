#pragma once
#include <cstdint>
#include <string>

namespace game {

// Which services LogEvent sends to; the flags combine.
enum class ZelkoLogType : std::int32_t {
    GA = 1,
    Tenjin = 64,
};

inline ZelkoLogType operator|(ZelkoLogType a, ZelkoLogType b) {
    return static_cast<ZelkoLogType>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
inline bool HasFlag(ZelkoLogType pValue, ZelkoLogType pFlag) {
    return (static_cast<std::int32_t>(pValue) & static_cast<std::int32_t>(pFlag)) != 0;
}
// "GA", "Tenjin", "GA, Tenjin"; the number for a value without known flags.
std::string ToString(ZelkoLogType pValue);

}  // namespace game
