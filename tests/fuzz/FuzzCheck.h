#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Log.h"

// What every loader promises whatever the bytes: it returns (no exception, no crash), and each
// line it reports is one short printable line. A broken promise aborts, which both the fuzzer and
// the corpus replay report as a failure.
namespace fuzz {

// Longer than any line a loader writes for a good reason, far shorter than an echoed value.
constexpr std::size_t MAX_LINE_BYTES = 2048;

[[noreturn]] inline void Broken(const char* pPromise, std::string_view pLine) {
    std::fprintf(stderr, "broken promise: %s\n  line (first 300 bytes): %.*s\n", pPromise,
                 static_cast<int>(pLine.size() < 300 ? pLine.size() : 300), pLine.data());
    std::abort();
}

inline void CheckLine(std::string_view pLine) {
    if (pLine.size() > MAX_LINE_BYTES) Broken("a reported line is short", pLine);
    for (std::size_t i = 0; i < pLine.size(); ++i) {
        const auto b = static_cast<unsigned char>(pLine[i]);
        if (b < 0x20 || b == 0x7F) Broken("a reported line holds no control bytes", pLine);
        // U+0080..U+009F: C1 controls, escapes on some terminals.
        if (b == 0xC2 && i + 1 < pLine.size() && static_cast<unsigned char>(pLine[i + 1]) <= 0x9F)
            Broken("a reported line holds no control bytes", pLine);
    }
}

// Log lines are captured, not printed: a run of millions of inputs would otherwise flood the
// terminal, and the capture is what the checks read.
inline void QuietLog() {
    eng::Log::SetConsoleEnabled(false);
    eng::Log::StartCapture();
}

inline void CheckLoggedLines() {
    for (const eng::LogLine& line : eng::Log::Captured()) CheckLine(line.Text);
    eng::Log::ClearCaptured();
}

inline std::string_view Bytes(const std::uint8_t* pData, std::size_t pSize) {
    return {reinterpret_cast<const char*>(pData), pSize};
}

}  // namespace fuzz
