#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel Level;
    std::string Text;
};

// The engine's log: three levels, one switch, an optional file ("I "/"W "/"E " + text per line)
// and a capture that tests read back. Every line is kept in printable form (control bytes and
// broken UTF-8 written as \xNN), so whatever a message quotes, it stays one line.
class Log {
public:
    // Longer lines are cut (with a note of their size).
    static constexpr std::size_t MAX_LINE_BYTES = 16384;

    static void Info(std::string_view pText);
    static void Warning(std::string_view pText);
    static void Error(std::string_view pText);
    static void Write(LogLevel pLevel, std::string_view pText);

    static void SetEnabled(bool pEnabled);
    static bool IsEnabled();

    // Lines at or above this level also go to standard error (default: warnings).
    static void SetConsoleLevel(LogLevel pLevel);
    static void SetConsoleEnabled(bool pEnabled);

    // Every line from now on is also written to this file (emptied first); false when it cannot
    // be opened or is not a regular file, with the reason in pError when one is given.
    static bool OpenFile(const std::string& pPath, std::string* pError = nullptr);
    static void CloseFile();

    static void StartCapture();
    static void StopCapture();
    static const std::vector<LogLine>& Captured();
    static void ClearCaptured();
    // True when a captured line contains pNeedle (at the given level, when one is given).
    static bool CapturedContains(std::string_view pNeedle);
    static bool CapturedContains(LogLevel pLevel, std::string_view pNeedle);
};

}  // namespace eng
