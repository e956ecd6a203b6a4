// spawn: starts a program with an exact command line, the way a Windows
// judge starts the checker, while holding a file open if asked, as a judge
// may hold one: for reading, and letting others only read it.
//
//   spawn <file to hold | -> <program> <command line>
//
// The program inherits standard input, output and error. spawn exits with
// the program's exit code, or with one of its own codes below when it
// cannot do its part.
#include <windows.h>

#include <string>
#include <string_view>

namespace {

constexpr int kWrongUsage = 120;
constexpr int kCannotHold = 121;
constexpr int kCannotStart = 122;

// The file, held for reading with read sharing only: nobody may write to
// it or open it for writing while it is held.
HANDLE hold(std::wstring_view path)
{
    if (path == L"-")
        return nullptr;
    return ::CreateFileW(std::wstring(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
}

int run(const wchar_t* program, std::wstring commandLine)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = ::GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    if (::CreateProcessW(program, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                         &process) == 0)
        return kCannotStart;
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
    if (argc != 4)
        return kWrongUsage;
    const HANDLE held = hold(argv[1]);
    if (held == INVALID_HANDLE_VALUE)
        return kCannotHold;
    const int code = run(argv[2], argv[3]);
    if (held != nullptr)
        (void)::CloseHandle(held);
    return code;
}
