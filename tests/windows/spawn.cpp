// spawn: starts a program the way a Windows judge starts the checker, with
// an exact command line, and with what a judge may do around the run.
//
//   spawn [--hold-read <file>] [--hold-write <file>] [--pipe-input <file>]
//         <program> <command line>
//
// --hold-read holds the file open for reading and lets others only read
// it; --hold-write holds it open for writing and lets others read and
// write it, as a judge that has not closed a file yet. --pipe-input feeds
// the file's bytes to the program's standard input through a pipe of the
// system, closed when all is written. The program inherits standard output
// and error (and input, without --pipe-input). spawn exits with the
// program's exit code, or with one of its own codes below when it cannot
// do its part.
#include <windows.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kWrongUsage = 120;
constexpr int kCannotHold = 121;
constexpr int kCannotStart = 122;
constexpr int kCannotPipe = 123;

struct Options {
    std::vector<HANDLE> held;
    std::optional<std::wstring> pipedInput;
    const wchar_t* program = nullptr;
    const wchar_t* commandLine = nullptr;
};

HANDLE openShared(const wchar_t* path, DWORD access, DWORD sharing)
{
    return ::CreateFileW(path, access, sharing, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The options, or the exit code of spawn's own failure.
std::optional<int> readOptions(int argc, wchar_t** argv, Options& options)
{
    int i = 1;
    for (; i + 1 < argc && std::wstring_view(argv[i]).starts_with(L"--"); i += 2) {
        const std::wstring_view option = argv[i];
        const wchar_t* file = argv[i + 1];
        HANDLE held = INVALID_HANDLE_VALUE;
        if (option == L"--hold-read")
            held = openShared(file, GENERIC_READ, FILE_SHARE_READ);
        else if (option == L"--hold-write")
            held = openShared(file, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
        else if (option == L"--pipe-input")
            options.pipedInput = file;
        else
            return kWrongUsage;
        if (option != L"--pipe-input" && held == INVALID_HANDLE_VALUE)
            return kCannotHold;
        if (held != INVALID_HANDLE_VALUE)
            options.held.push_back(held);
    }
    if (argc - i != 2)
        return kWrongUsage;
    options.program = argv[i];
    options.commandLine = argv[i + 1];
    return std::nullopt;
}

// A pipe whose reading end the program inherits and whose writing end
// stays here alone.
struct Pipe {
    HANDLE reading = INVALID_HANDLE_VALUE;
    HANDLE writing = INVALID_HANDLE_VALUE;
};

std::optional<Pipe> makeInputPipe()
{
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    Pipe pipe;
    if (::CreatePipe(&pipe.reading, &pipe.writing, &inherited, 0) == 0)
        return std::nullopt;
    if (::SetHandleInformation(pipe.writing, HANDLE_FLAG_INHERIT, 0) == 0)
        return std::nullopt;
    return pipe;
}

// Copies the file into the pipe until the file ends or the program stops
// reading, then closes the pipe.
void feed(const std::wstring& path, HANDLE writing)
{
    const HANDLE file = openShared(path.c_str(), GENERIC_READ, FILE_SHARE_READ);
    std::array<char, 4096> block{};
    DWORD got = 0;
    while (file != INVALID_HANDLE_VALUE && ::ReadFile(file, block.data(), static_cast<DWORD>(block.size()), &got, nullptr) != 0 &&
           got != 0) {
        DWORD written = 0;
        if (::WriteFile(writing, block.data(), got, &written, nullptr) == 0 || written != got)
            break;
    }
    if (file != INVALID_HANDLE_VALUE)
        (void)::CloseHandle(file);
    (void)::CloseHandle(writing);
}

int run(const Options& options)
{
    std::optional<Pipe> pipe;
    if (options.pipedInput && !(pipe = makeInputPipe()))
        return kCannotPipe;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = pipe ? pipe->reading : ::GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = ::GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
    std::wstring commandLine = options.commandLine;
    PROCESS_INFORMATION process{};
    if (::CreateProcessW(options.program, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                         &startup, &process) == 0)
        return kCannotStart;
    if (pipe) {
        (void)::CloseHandle(pipe->reading);
        feed(*options.pipedInput, pipe->writing);
    }
    (void)::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = kCannotStart;
    (void)::GetExitCodeProcess(process.hProcess, &code);
    (void)::CloseHandle(process.hThread);
    (void)::CloseHandle(process.hProcess);
    return static_cast<int>(code);
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    Options options;
    if (const std::optional<int> failed = readOptions(argc, argv, options))
        return *failed;
    const int code = run(options);
    for (const HANDLE held : options.held)
        (void)::CloseHandle(held);
    return code;
}
