/*
 * Starts a set of programs with their standard output on pipes, gathers their lines through a
 * single poll loop, and then waits for each one's exit status. RunAll first starts the programs in
 * order, then reads until every pipe has closed, and only then reaps them. Lines from different
 * programs mix in the order they are read, so callers can't rely on their order. The first failure
 * noted while waiting is the one reported.
 */
#include "ChildProcesses.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <csignal>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Pid stays -1 for a program that was never started, and Out goes back to -1 once its pipe is
// closed; RunAll goes by both.
struct Child {
    pid_t Pid = -1;
    int Out = -1;  // read end of its standard output
    std::string Pending;  // a line not yet ended
};

// Our environment with pChanges ("NAME=VALUE") put in place of the variables of the same names.
std::vector<std::string> Environment(const std::vector<std::string>& pChanges) {
    std::vector<std::string> out;
    // The name keeps its equals sign, so a change to "PATH=" does not match "PATHEXT=".
    auto name = [](const std::string& pEntry) { return pEntry.substr(0, pEntry.find('=') + 1); };
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        bool changed = false;
        for (const std::string& c : pChanges) changed = changed || name(c) == name(entry);
        if (!changed) out.push_back(entry);
    }
    out.insert(out.end(), pChanges.begin(), pChanges.end());
    return out;
}

bool Spawn(const std::vector<std::string>& pArgv, const std::vector<std::string>& pEnvironment, Child& pChild,
           std::string& pError) {
    int fds[2];
    // Close-on-exec keeps these ends out of the other children. A sibling holding a copy of the
    // write end would delay the end of file that tells us this child is done. The copy made on
    // standard output stays open in the child.
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        pError = std::string("cannot make a pipe: ") + std::strerror(errno);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    std::vector<char*> argv;
    // The pointers refer to the caller's strings, which outlive the call. The first argument is
    // used as a path; PATH is not searched.
    for (const std::string& a : pArgv) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& e : pEnvironment) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    const int rc = ::posix_spawn(&pChild.Pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (rc != 0) {
        ::close(fds[0]);
        pError = "cannot start " + pArgv[0] + ": " + std::strerror(rc);
        return false;
    }
    pChild.Out = fds[0];
    return true;
}

// Moves every ended line of pChild's pending text to pLines.
void TakeLines(Child& pChild, std::vector<std::string>& pLines) {
    // Pending text "ab\ncd" yields the line "ab" and leaves "cd" to be completed by a later read.
    std::size_t start = 0;
    for (std::size_t end; (end = pChild.Pending.find('\n', start)) != std::string::npos; start = end + 1)
        pLines.push_back(pChild.Pending.substr(start, end - start));
    pChild.Pending.erase(0, start);
}

}  // namespace

bool ChildProcesses::RunAll(const std::vector<std::vector<std::string>>& pArgvs, std::vector<std::string>& pLines,
                            std::string& pError, const std::function<bool()>& pStop,
                            const std::vector<std::string>& pEnvironment) {
    std::vector<Child> children(pArgvs.size());
    const std::vector<std::string> environment = Environment(pEnvironment);
    bool ok = true;
    // After a failed start no further program is launched, but those already running are still
    // read and waited for below.
    for (std::size_t i = 0; i < pArgvs.size() && ok; ++i) ok = Spawn(pArgvs[i], environment, children[i], pError);

    // Read them all at once: a child blocked on a full pipe would never exit.
    bool stopping = false;
    constexpr int STOP_CHECK_MS = 100;
    for (;;) {
        // The signal is sent once, and reading goes on until the pipes close. No child has been
        // reaped yet, so each Pid still names our own child.
        if (!stopping && pStop && pStop()) {
            stopping = true;
            ok = false;
            pError = "stopped";
            for (const Child& c : children)
                if (c.Pid > 0 && c.Out >= 0) ::kill(c.Pid, SIGTERM);
        }
        std::vector<pollfd> open;
        std::vector<Child*> owners;
        for (Child& c : children)
            if (c.Out >= 0) {
                open.push_back({c.Out, POLLIN, 0});
                owners.push_back(&c);
            }
        if (open.empty()) break;
        // With a pStop the wait is cut into short slices so that it gets asked even while the
        // programs are silent; without one, poll sleeps until there is something to read.
        if (::poll(open.data(), open.size(), pStop ? STOP_CHECK_MS : -1) < 0) {
            if (errno == EINTR) continue;
            pError = std::string("cannot wait for the workers: ") + std::strerror(errno);
            ok = false;
            break;
        }
        for (std::size_t i = 0; i < open.size(); ++i) {
            // A closed pipe may report a hang-up without any data, so any event leads to a read,
            // whose result of 0 then closes our end.
            if (open[i].revents == 0) continue;
            char buf[8192];
            const ssize_t n = ::read(open[i].fd, buf, sizeof buf);
            if (n > 0) {
                owners[i]->Pending.append(buf, static_cast<std::size_t>(n));
                TakeLines(*owners[i], pLines);
            } else if (n == 0 || errno != EINTR) {
                ::close(owners[i]->Out);
                owners[i]->Out = -1;
            }
        }
    }
    for (Child& c : children) {
        if (c.Out >= 0) ::close(c.Out);
        if (c.Pid < 0) continue;
        int status = 0;
        while (::waitpid(c.Pid, &status, 0) < 0 && errno == EINTR) {
        }
        // Once ok is false the earlier error stays, so programs ended by our own SIGTERM don't
        // replace "stopped". Every child is waited for all the same, which leaves no zombies.
        if (!(WIFEXITED(status) && WEXITSTATUS(status) == 0) && ok) {
            ok = false;
            pError = "worker " + std::to_string(c.Pid) +
                     (WIFEXITED(status) ? " exited with status " + std::to_string(WEXITSTATUS(status))
                                        : " was killed by signal " + std::to_string(WTERMSIG(status)));
        }
    }
    return ok;
}

std::string ChildProcesses::SelfPath() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    // If the link can't be read, the link itself serves as the path.
    return ec ? std::string("/proc/self/exe") : self.string();
}
