// The registry of children and folders, and the end of an interrupted run.
//
// SIGINT and SIGTERM are blocked in every thread and taken by one thread of
// their own (sigwait), which does the work in ordinary code: no handler
// runs at an arbitrary point of another thread. Starting a child (the fork
// and its entry in the registry), collecting it and making a folder each
// hold the registry's lock, and the interruption holds it to the exit: a
// child is never started unseen, nor collected (its pid freed for reuse)
// while its group is being killed.
#include "children.hpp"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <pthread.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform::posix {
namespace {

struct Registry {
    std::mutex lock;
    std::vector<pid_t> children;
    std::vector<std::string> folders;
};

// Never destroyed: the interruption's thread may still use it while exit()
// runs the destructors of the other statics.
Registry& registry()
{
    alignas(Registry) static std::byte storage[sizeof(Registry)];
    static Registry* const made = std::construct_at(reinterpret_cast<Registry*>(storage));
    return *made;
}

// SIGINT and SIGTERM, but not one this process was started ignoring (a
// job of a script started with &, nohup): blocked, it would be taken all
// the same.
sigset_t interruptions()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : {SIGINT, SIGTERM}) {
        struct sigaction now {};
        if (::sigaction(signal, nullptr, &now) == 0 && now.sa_handler != SIG_IGN)
            sigaddset(&set, signal);
    }
    return set;
}

// In the child, right after fork.
void becomeChild(pid_t parent)
{
    ::setpgid(0, 0);
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent)
        ::_exit(127);
    sigset_t none;
    sigemptyset(&none);
    ::pthread_sigmask(SIG_SETMASK, &none, nullptr);
}

void forget(Registry& r, pid_t child) { std::erase(r.children, child); }

// What is left of a killed group (a compiler's own children) may still be
// writing in a folder for a moment: a killed process ends the call it is
// in, no more. A file made meanwhile fails the removal's last rmdir, and
// the next removal takes it; once the folder itself is gone nothing more
// can be made in it.
void removeFolder(const std::string& path)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::error_code error;
        std::filesystem::remove_all(path, error);
        if (!error)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

[[noreturn]] void endInterrupted(int signal)
{
    Registry& r = registry();
    r.lock.lock();  // for good: nothing starts or is collected after this
    for (const pid_t child : r.children)
        killGroup(child);
    for (const pid_t child : r.children)
        while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
    for (const std::string& folder : r.folders)
        removeFolder(folder);
    ::_exit(128 + signal);
}

}  // namespace

pid_t startChild(const std::function<void()>& inChild)
{
    Registry& r = registry();
    // Room for the entry first: the child, once there, must be entered.
    const std::lock_guard held(r.lock);
    r.children.reserve(r.children.size() + 1);
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        becomeChild(parent);
        inChild();
        ::_exit(127);
    }
    if (pid > 0) {
        // Also here, so that the group is there before anyone kills it.
        ::setpgid(pid, pid);
        r.children.push_back(pid);
    }
    return pid;
}

std::optional<int> collectChild(pid_t child, bool wait, rusage* usage)
{
    siginfo_t info{};
    int result = 0;
    do {
        info.si_pid = 0;
        result = ::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT | (wait ? 0 : WNOHANG));
    } while (result < 0 && errno == EINTR);
    // Ended (or, with ECHILD, collected already by the end of an
    // interruption, which keeps the lock below to the exit).
    if (result == 0 && info.si_pid == 0)
        return std::nullopt;
    Registry& r = registry();
    const std::lock_guard held(r.lock);
    // Only a child of ours: its pid, a zombie's until collected, names no
    // other process's group.
    if (std::ranges::find(r.children, child) != r.children.end())
        killGroup(child);
    int status = 0;
    while (::wait4(child, &status, 0, usage) < 0 && errno == EINTR) {
    }
    forget(r, child);
    return status;
}

void killGroup(pid_t child)
{
    ::kill(-child, SIGKILL);
    ::kill(child, SIGKILL);
}

std::optional<std::string> makeFolder(std::string pattern)
{
    Registry& r = registry();
    const std::lock_guard held(r.lock);
    r.folders.reserve(r.folders.size() + 1);
    if (::mkdtemp(pattern.data()) == nullptr)
        return std::nullopt;
    r.folders.push_back(pattern);
    return pattern;
}

void dropFolder(const std::string& path)
{
    Registry& r = registry();
    const std::lock_guard held(r.lock);
    std::erase(r.folders, path);
}

void endCleanlyOnSignals()
{
    const sigset_t set = interruptions();
    if (sigismember(&set, SIGINT) == 0 && sigismember(&set, SIGTERM) == 0)
        return;
    ::pthread_sigmask(SIG_BLOCK, &set, nullptr);
    std::thread([set] {
        for (;;) {
            int signal = 0;
            if (::sigwait(&set, &signal) == 0)
                endInterrupted(signal);
        }
    }).detach();
}

}  // namespace platform::posix
