// Runs a built program (by default build/check) as a separate process in a
// fresh temporary directory, the way a judging system meets it: fixture
// files written there, the exit code, the console (standard error) and any
// result file read back. Standard output must stay empty in every run; the
// helper checks that itself.
#pragma once

#include "report_text.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace e2e {

inline constexpr std::string_view kCheckPath = CHECK_EXECUTABLE;
inline constexpr std::string_view kFinishProbePath = FINISH_PROBE_EXECUTABLE;

enum class Console { Pipe, Terminal };

// How to run: set what differs from the defaults, as in
// RunOptions().withArgv0("CHECK.EXE").on(Console::Terminal).
struct RunOptions {
    std::string program{kCheckPath};
    // Argument 0 as the program receives it; the program's path if unset.
    std::optional<std::string> argv0;
    Console console = Console::Pipe;
    // Runs in the child, in the temporary directory, just before exec. A
    // non-zero result ends the child at once with that exit code.
    std::function<int()> beforeExec;

    RunOptions& withProgram(std::string_view path)
    {
        program = path;
        return *this;
    }
    RunOptions& withArgv0(std::string text)
    {
        argv0 = std::move(text);
        return *this;
    }
    RunOptions& on(Console kind)
    {
        console = kind;
        return *this;
    }
    RunOptions& before(std::function<int()> step)
    {
        beforeExec = std::move(step);
        return *this;
    }
};

struct Outcome {
    int exitCode = -1;
    std::string console;  // every byte written to standard error
};

namespace detail {

inline void appendAvailable(int fd, std::string& into, bool& open)
{
    std::array<char, 65536> buffer{};
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n > 0)
        into.append(buffer.data(), static_cast<std::size_t>(n));
    else if (n == 0 || errno != EINTR)
        open = false;  // the end, or EIO once a terminal's last writer has gone
}

// Reads both descriptors until each reports its end.
inline void drain(int out, int err, std::string& outBytes, std::string& errBytes)
{
    bool outOpen = true;
    bool errOpen = true;
    while (outOpen || errOpen) {
        std::array<pollfd, 2> fds{{{outOpen ? out : -1, POLLIN, 0}, {errOpen ? err : -1, POLLIN, 0}}};
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            ADD_FAILURE() << "poll failed";
            return;
        }
        if (fds[0].revents != 0)
            appendAvailable(out, outBytes, outOpen);
        if (fds[1].revents != 0)
            appendAvailable(err, errBytes, errOpen);
    }
}

}  // namespace detail

class Sandbox {
public:
    Sandbox()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "check-e2e-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        dir_ = pattern;
    }
    ~Sandbox()
    {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    [[nodiscard]] const std::filesystem::path& dir() const { return dir_; }
    [[nodiscard]] std::filesystem::path path(std::string_view name) const { return dir_ / name; }

    void write(std::string_view name, std::string_view bytes) const
    {
        const std::filesystem::path p = path(name);
        std::filesystem::create_directories(p.parent_path());
        std::ofstream file(p, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!file)
            throw std::runtime_error("cannot write fixture " + p.string());
    }

    [[nodiscard]] std::optional<std::string> read(std::string_view name) const
    {
        std::ifstream file(path(name), std::ios::binary);
        if (!file)
            return std::nullopt;
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

    [[nodiscard]] bool exists(std::string_view name) const { return std::filesystem::exists(path(name)); }

    // Runs the program with args in this directory.
    Outcome run(const std::vector<std::string>& args, const RunOptions& options = {}) const
    {
        std::array<int, 2> outPipe{};
        std::array<int, 2> errPipe{};
        if (::pipe2(outPipe.data(), O_CLOEXEC) != 0)
            throw std::runtime_error("pipe failed");
        if (options.console == Console::Terminal) {
            termios raw{};
            ::cfmakeraw(&raw);  // the bytes exactly as written, no CR added
            if (::openpty(&errPipe[0], &errPipe[1], nullptr, &raw, nullptr) != 0)
                throw std::runtime_error("openpty failed");
            ::fcntl(errPipe[0], F_SETFD, FD_CLOEXEC);
        } else if (::pipe2(errPipe.data(), O_CLOEXEC) != 0) {
            throw std::runtime_error("pipe failed");
        }

        std::vector<std::string> argvStrings;
        argvStrings.push_back(options.argv0.value_or(options.program));
        argvStrings.insert(argvStrings.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& s : argvStrings)
            argv.push_back(s.data());
        argv.push_back(nullptr);

        const pid_t pid = ::fork();
        if (pid < 0)
            throw std::runtime_error("fork failed");
        if (pid == 0)
            runChild(options, argv.data(), outPipe[1], errPipe[1]);

        ::close(outPipe[1]);
        ::close(errPipe[1]);
        Outcome result;
        std::string stdoutBytes;
        detail::drain(outPipe[0], errPipe[0], stdoutBytes, result.console);
        ::close(outPipe[0]);
        ::close(errPipe[0]);

        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (WIFEXITED(status))
            result.exitCode = WEXITSTATUS(status);
        else
            ADD_FAILURE() << options.program << " did not exit normally, status " << status;
        EXPECT_EQ(stdoutBytes, "") << "standard output must stay empty";
        return result;
    }

private:
    [[noreturn]] void runChild(const RunOptions& options, char** argv, int out, int err) const
    {
        const int devNull = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (devNull < 0 || ::dup2(devNull, STDIN_FILENO) < 0 || ::dup2(out, STDOUT_FILENO) < 0 ||
            ::dup2(err, STDERR_FILENO) < 0 || ::chdir(dir_.c_str()) != 0)
            ::_exit(126);
        if (options.beforeExec) {
            if (const int code = options.beforeExec(); code != 0)
                ::_exit(code);
        }
        ::execve(options.program.c_str(), argv, environ);
        ::_exit(127);
    }

    std::filesystem::path dir_;
};

inline constexpr std::string_view kStaleResult = "stale result\r\n";

// Runs the check on in.txt, out.txt and ans.txt in both modes and expects
// the verdict code with its comment: in console mode the report on the
// console and the code as exit code; with a result file, a silent console,
// exit code 0 and the three lines in the file. A failed check is reported
// on the console in both modes (exit code 5), and leaves an existing result
// file untouched.
inline void expectVerdictBothModes(const Sandbox& box, int code, std::u8string_view comment)
{
    const std::vector<std::string> files{"in.txt", "out.txt", "ans.txt"};
    const Outcome console = box.run(files);
    EXPECT_EQ(console.exitCode, code == 5 ? 5 : static_cast<int>(static_cast<std::uint8_t>(code)));
    EXPECT_EQ(console.console, consoleReport(code, comment));

    box.write("res.txt", kStaleResult);
    std::vector<std::string> withResult = files;
    withResult.emplace_back("res.txt");
    const Outcome file = box.run(withResult);
    if (code == 5) {
        EXPECT_EQ(file.exitCode, 5);
        EXPECT_EQ(file.console, consoleReport(code, comment));
        EXPECT_EQ(box.read("res.txt"), std::string(kStaleResult));
    } else {
        EXPECT_EQ(file.exitCode, 0);
        EXPECT_EQ(file.console, "");
        EXPECT_EQ(box.read("res.txt"), resultFileText(code, comment));
    }
}

// One run of the check: its three data files (nullopt: the file is
// missing) and the verdict it must give.
struct CheckCase {
    std::string name;
    std::optional<std::string> output;
    std::optional<std::string> answer;
    int code;
    std::u8string comment;
    std::optional<std::string> input = "1\r\n";

    friend void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }
};

inline void runCase(const CheckCase& c)
{
    const Sandbox box;
    if (c.input)
        box.write("in.txt", *c.input);
    if (c.output)
        box.write("out.txt", *c.output);
    if (c.answer)
        box.write("ans.txt", *c.answer);
    expectVerdictBothModes(box, c.code, c.comment);
}

// Names a parameterised case after its row.
template <typename Case>
std::string caseName(const testing::TestParamInfo<Case>& info)
{
    return info.param.name;
}

}  // namespace e2e
