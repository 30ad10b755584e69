#pragma once
#include <functional>
#include <string>
#include <vector>

// Runs several programs at once, each with its own argument list (no shell), and collects the
// lines they write on standard output. Their standard error goes where ours goes.
class ChildProcesses {
public:
    // True when every program ran and exited 0; otherwise pError says which one failed and how.
    // Once pStop answers true (it is asked a few times a second) every program still running is
    // sent SIGTERM, and the call returns when they have all ended. The programs get our
    // environment with pEnvironment's "NAME=VALUE" entries in place of the same names.
    static bool RunAll(const std::vector<std::vector<std::string>>& pArgvs, std::vector<std::string>& pLines,
                       std::string& pError, const std::function<bool()>& pStop = nullptr,
                       const std::vector<std::string>& pEnvironment = {});
    // This program's own executable, for running copies of it.
    static std::string SelfPath();
};
