#include "engine/core/Contract.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"

namespace eng::contract {

namespace {

std::string Line(std::string_view pWhat, const char* pFile, int pLine) {
    std::string_view file(pFile);
    if (const size_t slash = file.find_last_of('/'); slash != std::string_view::npos) file.remove_prefix(slash + 1);
    return "Contract broken: " + std::string(pWhat) + " (" + std::string(file) + ":" + std::to_string(pLine) + ")";
}

[[noreturn]] void Stop(const std::string& pLine) {
    // Straight to standard error: the log may be switched off or captured, and this is the last word.
    std::fprintf(stderr, "%s\n", pLine.c_str());
    std::fflush(stderr);
    std::abort();
}

}  // namespace

bool Broken(std::string_view pWhat, const char* pFile, int pLine) {
    const std::string line = Line(pWhat, pFile, pLine);
    if constexpr (STOPS) Stop(line);
    Log::Error(line);
    return false;
}

void Fatal(std::string_view pWhat, const char* pFile, int pLine) { Stop(Line(pWhat, pFile, pLine)); }

}  // namespace eng::contract
