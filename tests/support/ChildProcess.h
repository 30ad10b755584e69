#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

namespace testsupport {

// Starts the program pArgs[0] with pArgs, its standard output written to pStdout (made or emptied);
// the process id, or -1 when it could not be started.
pid_t StartProcess(std::vector<std::string> pArgs, const std::string& pStdout);
// Waits for pPid to end; its exit code, or -1 when it was not running or did not exit normally.
int WaitForExit(pid_t pPid);
// The lines of a file a process writes (none while it does not exist).
std::vector<std::string> ReadLines(const std::string& pPath);

}  // namespace testsupport
