// spawn: starts a program the way a Windows judge starts the checker, with
// an exact command line, and with what a judge may do around the run.
//
//   spawn [--hold-read <file>] [--hold-write <file>] [--pipe-input <file>]
//         [--console <attribute> <file>] <program> <command line>
//
// --hold-read holds the file open for reading and lets others only read
// it; --hold-write holds it open for writing and lets others read and
// write it, as a judge that has not closed a file yet. --pipe-input feeds
// the file's bytes to the program's standard input through a pipe of the
// system, closed when all is written. --console sets the text attribute
// (hexadecimal) of the console on standard error before the run, and
// after it writes into the file the attribute the console is left with
// and every cell from where the program started writing to the end of that
// row: one line "attribute XXXX", then a line "XXXX YYYY" (attribute,
// UTF-16 unit) for each cell. The program inherits standard output
// and error (and input, without --pipe-input). spawn exits with the
// program's exit code, or with one of its own codes below when it cannot
// do its share.
#include <windows.h>

#include <array>
#include <cstdio>
#include <cwchar>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kWrongUsage = 120;
constexpr int kCannotHold = 121;
constexpr int kCannotStart = 122;
constexpr int kCannotPipe = 123;
constexpr int kNoConsole = 124;

struct ConsoleProbe {
    WORD attribute = 0;
    std::wstring report;
};

struct Options {
    std::vector<HANDLE> held;
    std::optional<std::wstring> pipedInput;
    std::optional<ConsoleProbe> console;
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
    if (argc > 3 && std::wstring_view(argv[i]) == L"--console") {
        options.console = ConsoleProbe{static_cast<WORD>(std::wcstoul(argv[i + 1], nullptr, 16)), argv[i + 2]};
        i += 3;
    }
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

// The console's cells from start to the end of its row, and the
// attribute it is left with, in the report file.
bool reportConsole(HANDLE console, COORD start, const std::wstring& path)
{
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (::GetConsoleScreenBufferInfo(console, &info) == 0 || info.dwSize.X <= start.X)
        return false;
    const auto count = static_cast<DWORD>(info.dwSize.X - start.X);
    std::vector<WORD> attributes(count);
    std::vector<wchar_t> units(count);
    DWORD read = 0;
    if (::ReadConsoleOutputAttribute(console, attributes.data(), count, start, &read) == 0 || read != count ||
        ::ReadConsoleOutputCharacterW(console, units.data(), count, start, &read) == 0 || read != count)
        return false;
    std::array<char, 32> line{};
    std::string text(line.data(), static_cast<std::size_t>(
                                      std::snprintf(line.data(), line.size(), "attribute %04X\n", info.wAttributes)));
    for (DWORD k = 0; k < count; ++k)
        text.append(line.data(), static_cast<std::size_t>(std::snprintf(line.data(), line.size(), "%04X %04X\n",
                                                                        attributes[k], unsigned{units[k]})));
    const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                      nullptr);
    DWORD written = 0;
    const bool ok = file != INVALID_HANDLE_VALUE &&
                    ::WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) != 0;
    if (file != INVALID_HANDLE_VALUE)
        (void)::CloseHandle(file);
    return ok;
}

// Sets the console's attribute; where the next text will go, or nullopt
// when standard error is no console.
std::optional<COORD> prepareConsole(HANDLE console, WORD attribute)
{
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (::SetConsoleTextAttribute(console, attribute) == 0 || ::GetConsoleScreenBufferInfo(console, &info) == 0)
        return std::nullopt;
    return info.dwCursorPosition;
}

int run(const Options& options)
{
    std::optional<Pipe> pipe;
    if (options.pipedInput && !(pipe = makeInputPipe()))
        return kCannotPipe;
    const HANDLE console = ::GetStdHandle(STD_ERROR_HANDLE);
    std::optional<COORD> start;
    if (options.console && !(start = prepareConsole(console, options.console->attribute)))
        return kNoConsole;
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
    if (options.console && !reportConsole(console, *start, options.console->report))
        return kNoConsole;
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
