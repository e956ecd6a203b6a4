#include "run_check.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace reliability {

namespace {

[[noreturn]] void failSystemCall(const char* what)
{
    throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

// Everything the child needs, made before fork(), so that the child itself
// only redirects, limits and executes.
struct Prepared {
    std::vector<std::string> strings;
    std::vector<char*> argv;
    std::vector<char*> envp;
};

Prepared prepare(const Launch& launch)
{
    Prepared p;
    p.strings.push_back(launch.program);
    p.strings.insert(p.strings.end(), launch.arguments.begin(), launch.arguments.end());
    const std::size_t argc = p.strings.size();
    for (char** e = environ; *e != nullptr; ++e)
        p.strings.emplace_back(*e);
    for (const Environment& e : launch.environment)
        p.strings.push_back(e.name + "=" + e.value);
    for (std::size_t i = 0; i < p.strings.size(); ++i)
        (i < argc ? p.argv : p.envp).push_back(p.strings[i].data());
    p.argv.push_back(nullptr);
    p.envp.push_back(nullptr);
    return p;
}

int openForChild(const std::string& path, int flags)
{
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0600);
    if (fd < 0)
        failSystemCall(path.c_str());
    return fd;
}

}  // namespace

const char* checkProgram() { return CHECK_PROGRAM; }
const char* faultyCheckProgram() { return CHECK_FAULTS_PROGRAM; }
bool sanitized() { return CHECK_SANITIZED != 0; }

Launch shippedCheck(std::vector<std::string> arguments)
{
    Launch launch;
    launch.program = checkProgram();
    launch.arguments = std::move(arguments);
    return launch;
}

Launch faultyCheck(std::vector<std::string> arguments, std::vector<Environment> faults)
{
    Launch launch;
    launch.program = faultyCheckProgram();
    launch.arguments = std::move(arguments);
    launch.environment = std::move(faults);
    return launch;
}

ScratchDirectory::ScratchDirectory()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "check-reliability-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        failSystemCall("mkdtemp");
    root_ = pattern;
}

ScratchDirectory::~ScratchDirectory()
{
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

std::string ScratchDirectory::path(std::string_view name) const { return (root_ / name).string(); }

std::string ScratchDirectory::write(std::string_view name, std::string_view bytes) const
{
    return writeFilled(name, bytes, {}, 0);
}

std::string ScratchDirectory::writeFilled(std::string_view name, std::string_view head, std::string_view pattern,
                                          std::size_t fillBytes) const
{
    const std::string file = path(name);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(head.data(), static_cast<std::streamsize>(head.size()));
    if (fillBytes != 0) {
        std::string block;
        while (block.size() < (1u << 20))
            block += pattern;
        for (std::size_t left = fillBytes; left != 0;) {
            const std::size_t n = std::min(left, block.size());
            out.write(block.data(), static_cast<std::streamsize>(n));
            left -= n;
        }
    }
    if (!out.flush())
        throw std::runtime_error("cannot write " + file);
    return file;
}

Child::Child(const Launch& launch, const ScratchDirectory& scratch)
{
    static unsigned serial = 0;
    const std::string tag = std::to_string(::getpid()) + "-" + std::to_string(++serial);
    consoleFile_ = scratch.path("console-" + tag);
    outputFile_ = scratch.path("stdout-" + tag);
    Prepared p = prepare(launch);
    const int consoleFd = openForChild(consoleFile_, O_WRONLY | O_CREAT | O_TRUNC);
    const int outputFd = openForChild(outputFile_, O_WRONLY | O_CREAT | O_TRUNC);
    const int nullFd = openForChild("/dev/null", O_RDONLY);

    pid_ = ::fork();
    if (pid_ < 0)
        failSystemCall("fork");
    if (pid_ == 0) {
        if (launch.addressSpaceLimit) {
            const rlimit limit{*launch.addressSpaceLimit, *launch.addressSpaceLimit};
            ::setrlimit(RLIMIT_AS, &limit);
        }
        ::dup2(nullFd, STDIN_FILENO);
        ::dup2(outputFd, STDOUT_FILENO);
        ::dup2(consoleFd, STDERR_FILENO);
        ::execve(p.argv[0], p.argv.data(), p.envp.data());
        ::_exit(127);
    }
    ::close(consoleFd);
    ::close(outputFd);
    ::close(nullFd);
}

Finished Child::wait()
{
    int status = 0;
    rusage usage{};
    while (::wait4(pid_, &status, 0, &usage) < 0)
        if (errno != EINTR)
            failSystemCall("wait4");
    Finished f;
    f.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    f.console = readWholeFile(consoleFile_).value_or("");
    f.standardOutput = readWholeFile(outputFile_).value_or("");
    f.peakResidentKiB = usage.ru_maxrss;
    std::filesystem::remove(consoleFile_);
    std::filesystem::remove(outputFile_);
    return f;
}

Finished run(const Launch& launch, const ScratchDirectory& scratch)
{
    return Child(launch, scratch).wait();
}

std::optional<std::string> readWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string utf8(std::u8string_view text) { return {text.begin(), text.end()}; }

}  // namespace reliability
