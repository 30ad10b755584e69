/*
 * Turns each message into one printable line and offers it to three outputs in turn: an in-memory
 * capture, an optional spdlog file and standard error. Info, Warning and Error all funnel into
 * Write, which reads its switches from the single LogState behind State(). The setters, OpenFile
 * and the capture calls change that shared state, so they affect only messages written afterwards.
 */
#include "engine/core/Log.h"

#include "engine/core/OutputFile.h"
#include "engine/core/PrintableText.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/spdlog.h>

#include <cstdio>
#include <memory>

namespace eng {
namespace {

struct LogState {
    bool Enabled = true;
    bool ConsoleEnabled = true;
    LogLevel ConsoleLevel = LogLevel::Warning;
    bool Capturing = false;
    std::vector<LogLine> CapturedLines;
    std::shared_ptr<spdlog::logger> File;
};

// Built on first use, so code running during static initialization can already log.
LogState& State() {
    static LogState sState;
    return sState;
}

char Letter(LogLevel pLevel) {
    switch (pLevel) {
        case LogLevel::Info: return 'I';
        case LogLevel::Warning: return 'W';
        case LogLevel::Error: return 'E';
    }
    return '?';
}

}  // namespace

void Log::Info(std::string_view pText) { Write(LogLevel::Info, pText); }
void Log::Warning(std::string_view pText) { Write(LogLevel::Warning, pText); }
void Log::Error(std::string_view pText) { Write(LogLevel::Error, pText); }

void Log::Write(LogLevel pLevel, std::string_view pText) {
    LogState& s = State();
    // The master switch comes first: while it is off, the capture and the file get nothing either.
    if (!s.Enabled) return;
    // One entry is one line, whatever the message quotes from outside: a line break or a terminal
    // escape in a value cannot forge a line of its own or drive the terminal.
    const std::string line = PrintableText(pText, MAX_LINE_BYTES);
    if (s.Capturing) s.CapturedLines.push_back({pLevel, line});
    // Every level goes out as spdlog's info, which its default threshold lets through; the letter
    // carries the real level. The text is an argument, so braces in it are not read as format
    // fields.
    if (s.File) s.File->info("{} {}", Letter(pLevel), line);
    // Relies on LogLevel's declaration order: at the default Warning (1), Info (0) stays off the
    // console and Error (2) passes.
    if (s.ConsoleEnabled && pLevel >= s.ConsoleLevel) std::fprintf(stderr, "%c %s\n", Letter(pLevel), line.c_str());
}

void Log::SetEnabled(bool pEnabled) { State().Enabled = pEnabled; }
bool Log::IsEnabled() { return State().Enabled; }
void Log::SetConsoleLevel(LogLevel pLevel) { State().ConsoleLevel = pLevel; }
void Log::SetConsoleEnabled(bool pEnabled) { State().ConsoleEnabled = pEnabled; }

bool Log::OpenFile(const std::string& pPath, std::string* pError) {
    std::string why;
    // Must precede the sink, whose blocking open would hang on a FIFO.
    if (!OutputFile::Prepare(pPath, why)) {
        if (pError) *pError = why;
        return false;
    }
    try {
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(pPath, true);
        auto logger = std::make_shared<spdlog::logger>("gridlegion-file", sink);
        logger->set_pattern("%v");
        logger->flush_on(spdlog::level::info);
        // Assigned last, so a failed call leaves an earlier log file in use.
        State().File = logger;
        return true;
    } catch (const spdlog::spdlog_ex& e) {
        if (pError) *pError = e.what();
        return false;
    }
}

void Log::CloseFile() {
    if (State().File) State().File->flush();
    State().File.reset();
}

void Log::StartCapture() {
    State().Capturing = true;
    State().CapturedLines.clear();
}
// The lines stay readable until ClearCaptured or the next StartCapture.
void Log::StopCapture() { State().Capturing = false; }
const std::vector<LogLine>& Log::Captured() { return State().CapturedLines; }
void Log::ClearCaptured() { State().CapturedLines.clear(); }

bool Log::CapturedContains(std::string_view pNeedle) {
    for (const LogLine& l : State().CapturedLines)
        if (l.Text.find(pNeedle) != std::string::npos) return true;
    return false;
}

bool Log::CapturedContains(LogLevel pLevel, std::string_view pNeedle) {
    for (const LogLine& l : State().CapturedLines)
        if (l.Level == pLevel && l.Text.find(pNeedle) != std::string::npos) return true;
    return false;
}

}  // namespace eng
