/*
 * Runs a shell command to its end and gathers exit code, output lines and error text; a game run
 * is such a command with its fixed options put before the caller's.
 */
#include "GameProcess.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

RunResult RunCommand(const std::string& pCommand, const std::string& pDir) {
    const std::string err = pDir + "/stderr.txt";
    RunResult r;
    FILE* out = ::popen((pCommand + " 2>" + err).c_str(), "r");
    if (!out) return r;
    std::string line;
    std::array<char, 4096> buf{};
    // fgets hands over at most 4095 characters, so a longer line comes in pieces and is stored
    // once its newline arrives.
    while (std::fgets(buf.data(), buf.size(), out)) {
        line += buf.data();
        if (!line.empty() && line.back() == '\n') {
            line.pop_back();
            r.Lines.push_back(line);
            line.clear();
        }
    }
    // Waits for the command to end, so the error file is complete before it is read.
    const int status = ::pclose(out);
    // An end by signal has no exit code and gives -1, as a failed popen does.
    r.Code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream e(err);
    std::ostringstream all;
    all << e.rdbuf();
    r.Errors = all.str();
    return r;
}

RunResult RunGame(const std::string& pArgs, const std::string& pDir) {
    const std::string assets =
        pArgs.find("--assets") == std::string::npos ? std::string(" --assets ") + GL_SOURCE_ASSETS : "";
    return RunCommand(std::string(GL_APP_BINARY) + " --headless" + assets + " --data-dir " + pDir + "/data " + pArgs,
                      pDir);
}
