#pragma once
#include <string>
#include <vector>

// The game binary, or any command, run as a separate process by the app tests.
struct RunResult {
    int Code = -1;
    std::vector<std::string> Lines;  // standard output
    std::string Errors;
};

// Runs the game binary headless with pArgs (plain words, no shell characters), with its data in
// pDir/data and the source tree's assets unless pArgs names others.
RunResult RunGame(const std::string& pArgs, const std::string& pDir);
// Runs pCommand through the shell, standard error to pDir/stderr.txt.
RunResult RunCommand(const std::string& pCommand, const std::string& pDir);
