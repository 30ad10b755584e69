#pragma once
#include <string_view>

namespace eng::contract {

// A broken contract is a mistake in the calling code (a layer out of range, a handle used after its
// object died), never bad data: data errors keep their own log lines. Debug and sanitizer builds stop
// at the spot so the mistake is found where it is made; release builds write one error line and the
// entry point refuses the call.
#ifdef NDEBUG
inline constexpr bool STOPS = false;
#else
inline constexpr bool STOPS = true;
#endif

// Reports a broken contract at pFile:pLine; returns false where the build goes on.
bool Broken(std::string_view pWhat, const char* pFile, int pLine);

// For a mistake that leaves nothing sound to go on with (reading through a dead handle): the line,
// then the program stops in every build.
[[noreturn]] void Fatal(std::string_view pWhat, const char* pFile, int pLine);

}  // namespace eng::contract

// True when pCond holds; otherwise reports pWhat (built only then) and is false, so an entry point
// writes `if (!ENG_EXPECT(ok, "...")) return;`.
#define ENG_EXPECT(pCond, pWhat) (static_cast<bool>(pCond) || ::eng::contract::Broken((pWhat), __FILE__, __LINE__))
