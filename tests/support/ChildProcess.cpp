/*
 * Spawns a child with its output sent to a file, which can be read while it runs, then reaps it by
 * pid.
 */
#include "support/ChildProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>

extern char** environ;

namespace testsupport {

pid_t StartProcess(std::vector<std::string> pArgs, const std::string& pStdout) {
    if (pArgs.empty()) return -1;
    std::vector<char*> argv;
    // These pointers reach into pArgs, the function's own copy, which outlives the spawn call.
    for (std::string& a : pArgs) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, pStdout.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&files);
    return pid;
}

std::vector<std::string> ReadLines(const std::string& pPath) {
    std::vector<std::string> lines;
    std::ifstream in(pPath);
    // An unfinished last line is returned too.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

int WaitForExit(pid_t pPid) {
    int status = 0;
    // Zero or a negative pid would make waitpid wait for other children, so a failed start stops
    // here.
    if (pPid <= 0 || waitpid(pPid, &status, 0) != pPid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace testsupport
