// The platform layer on Windows.
//
// Names are UTF-16 to the system and WTF-8 (wtf8.hpp) to the rest of the
// checker, which hands them back unchanged to the file calls here. Files
// are read as raw bytes through ReadFile: line ends and byte 26 are the
// streams' business, never the C runtime's.
#include "platform.hpp"

#include "console_colour.hpp"
#include "long_path.hpp"
#include "wtf8.hpp"

#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <array>
#include <deque>
#include <string>
#include <vector>

namespace platform {
namespace {

using windows::fromWtf8;
using windows::toWtf8;

// ---- The command line ----------------------------------------------------

struct Argument {
    std::string name;  // WTF-8, for the file calls
    std::string text;  // code page 866, for messages
};

std::vector<Argument> arguments;

// The name in code page 866, a '?' for each character the code page
// lacks. No "best fit": a letter the page lacks is not shown as another.
// Where the system cannot convert at all, every unit is a '?'.
std::string cp866Text(std::wstring_view wide)
{
    constexpr UINT kCodePage = 866;
    const int units = static_cast<int>(wide.size());
    const int size =
        units == 0 ? 0 : ::WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, wide.data(), units, nullptr, 0, "?", nullptr);
    if (size <= 0)
        return std::string(wide.size(), '?');
    std::string text(static_cast<std::size_t>(size), '?');
    (void)::WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, wide.data(), units, text.data(), size, "?", nullptr);
    return text;
}

// ---- Names ---------------------------------------------------------------

// The full name that GetFullPathNameW makes of name; empty when it fails.
std::wstring fullName(const std::wstring& name)
{
    const DWORD size = ::GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
    if (size == 0)
        return {};
    std::wstring full(size, L'\0');
    const DWORD length = ::GetFullPathNameW(name.c_str(), size, full.data(), nullptr);
    if (length == 0 || length >= size)
        return {};
    full.resize(length);
    return full;
}

// The name to give the file calls: as written while its full name fits in
// MAX_PATH; beyond that the extended-length form of its full name, which
// the calls take at any length.
std::wstring systemName(const char* path)
{
    const std::wstring name = fromWtf8<wchar_t>(path);
    const std::wstring full = fullName(name);
    if (full.size() < MAX_PATH)
        return name;
    return windows::extendedLengthName<wchar_t>(full);
}

// ---- Handles -------------------------------------------------------------

// The files open at one time: the three data files and standard input.
constexpr std::size_t kMaxHandles = 8;
std::array<std::optional<HANDLE>, kMaxHandles> handles{};

std::optional<int> remember(HANDLE handle)
{
    const auto free = std::ranges::find_if(handles, [](const std::optional<HANDLE>& h) { return !h; });
    if (free == handles.end())
        return std::nullopt;
    *free = handle;
    return static_cast<int>(free - handles.begin());
}

std::optional<HANDLE> handleAt(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= kMaxHandles)
        return std::nullopt;
    return handles[static_cast<std::size_t>(index)];
}

// The errors of a system with no handle or memory left, which are no
// fault of the file being opened.
bool noResources(DWORD error)
{
    return error == ERROR_TOO_MANY_OPEN_FILES || error == ERROR_NOT_ENOUGH_MEMORY || error == ERROR_OUTOFMEMORY ||
           error == ERROR_NO_SYSTEM_RESOURCES;
}

bool isDirectory(HANDLE file)
{
    BY_HANDLE_FILE_INFORMATION info{};
    return ::GetFileInformationByHandle(file, &info) != 0 && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// An existing file opened for reading only, which others may go on
// reading and writing; INVALID_HANDLE_VALUE for a directory or a failure.
HANDLE openExisting(const char* path)
{
    const HANDLE file = ::CreateFileW(systemName(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file != INVALID_HANDLE_VALUE && isDirectory(file)) {
        (void)::CloseHandle(file);
        ::SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    return file;
}

// A single WriteFile call for all of bytes; false when it failed or wrote
// less.
bool writeOnce(HANDLE file, std::string_view bytes)
{
    if (bytes.size() > MAXDWORD)
        return false;
    const auto size = static_cast<DWORD>(bytes.size());
    DWORD written = 0;
    return ::WriteFile(file, bytes.data(), size, &written, nullptr) != 0 && written == size;
}

// Writes text to the file just opened for writing and closes it; false
// when any step failed. A file left half written would be read as a
// verdict: it is emptied.
bool writeAndClose(HANDLE file, std::string_view text)
{
    const bool written = writeOnce(file, text);
    if (!written && ::SetFilePointer(file, 0, nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER)
        (void)::SetEndOfFile(file);
    const bool closed = ::CloseHandle(file) != 0;
    return written && closed;
}

// Creates or truncates the file and writes text to it.
bool writeInPlace(const std::wstring& name, std::string_view text)
{
    const HANDLE file =
        ::CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    return writeAndClose(file, text);
}

// Whether name is missing or a file on a disk, which a new file may take
// the place of; not a device, a pipe or a folder.
bool isDiskFile(const std::wstring& name)
{
    const HANDLE file = ::CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return ::GetLastError() == ERROR_FILE_NOT_FOUND;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool disk = ::GetFileType(file) == FILE_TYPE_DISK && ::GetFileInformationByHandle(file, &info) != 0 &&
                      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    (void)::CloseHandle(file);
    return disk;
}

// Writes all of bytes, going on after short writes (a pipe may take less
// than it is given); false when a write fails.
bool writeAll(HANDLE file, std::string_view bytes)
{
    while (!bytes.empty()) {
        const auto size = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), MAXDWORD));
        DWORD written = 0;
        if (::WriteFile(file, bytes.data(), size, &written, nullptr) == 0 || written == 0)
            return false;
        bytes.remove_prefix(written);
    }
    return true;
}

// ---- The console ---------------------------------------------------------

// Standard error as found at the first report: a real console, whose text
// attribute the report changes, or a pipe or a file, which gets the UTF-8
// bytes as they are.
struct Console {
    HANDLE handle = nullptr;
    bool screen = false;
    WORD originalAttribute = 0x07;
};

Console examineConsole()
{
    Console console;
    console.handle = ::GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0;
    console.screen = ::GetConsoleMode(console.handle, &mode) != 0;
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (console.screen && ::GetConsoleScreenBufferInfo(console.handle, &info) != 0)
        console.originalAttribute = info.wAttributes;
    return console;
}

const Console& console()
{
    static const Console examined = examineConsole();
    return examined;
}

bool attributeChanged = false;

// The units one WriteConsoleW call is given at most: older consoles
// refuse much longer writes.
constexpr std::size_t kScreenChunk = 4096;

bool writeUnits(HANDLE screen, std::wstring_view units)
{
    while (!units.empty()) {
        DWORD written = 0;
        if (::WriteConsoleW(screen, units.data(), static_cast<DWORD>(units.size()), &written, nullptr) == 0 ||
            written == 0)
            return false;
        units.remove_prefix(written);
    }
    return true;
}

// Writes UTF-8 text to a console as UTF-16, a chunk at a time, without a
// byte of heap: the report of an exhausted memory comes this way too.
void writeScreen(HANDLE screen, std::string_view utf8)
{
    std::array<wchar_t, kScreenChunk> chunk{};
    std::size_t size = 0;
    while (!utf8.empty()) {
        const windows::Decoded d = windows::decodeFirst(utf8);
        utf8.remove_prefix(d.length);
        const windows::Utf16Units<wchar_t> u = windows::utf16Of<wchar_t>(d.codePoint);
        for (std::size_t k = 0; k < u.size; ++k)
            chunk[size++] = u.units[k];
        if (size + 2 > chunk.size() || utf8.empty()) {
            if (!writeUnits(screen, {chunk.data(), size}))
                return;
            size = 0;
        }
    }
}

}  // namespace

void setArguments(int /*argc*/, char** /*argv*/)
{
    // An unattended judge must never wait on a dialog box: not for a drive
    // without a medium, nor for a crash.
    (void)::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);

    // argv is the C runtime's, in the ANSI code page: names it cannot
    // show would be lost. The system's own UTF-16 command line is not.
    int count = 0;
    LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    arguments.clear();
    for (int i = 0; wide != nullptr && i < count; ++i) {
        const std::wstring_view argument = wide[i];
        arguments.push_back({toWtf8(argument), cp866Text(argument)});
    }
    if (wide != nullptr)
        (void)::LocalFree(wide);
}

int argumentCount() { return arguments.empty() ? 0 : static_cast<int>(arguments.size()) - 1; }

const char* argument(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= arguments.size())
        return "";
    return arguments[static_cast<std::size_t>(index)].name.c_str();
}

std::string_view argumentText(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= arguments.size())
        return "";
    return arguments[static_cast<std::size_t>(index)].text;
}

std::optional<std::string_view> environment(const char* name)
{
    // Every value handed out stays where it is until the exit.
    static std::deque<std::string> values;
    const std::wstring wideName = fromWtf8<wchar_t>(name);
    ::SetLastError(ERROR_SUCCESS);
    const DWORD size = ::GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
    if (size == 0)
        return ::GetLastError() == ERROR_ENVVAR_NOT_FOUND ? std::nullopt : std::optional<std::string_view>("");
    std::wstring value(size, L'\0');
    const DWORD length = ::GetEnvironmentVariableW(wideName.c_str(), value.data(), size);
    if (length >= size)
        return std::nullopt;  // changed between the two calls
    value.resize(length);
    return values.emplace_back(toWtf8(std::wstring_view(value)));
}

void writeConsole(int colour, std::string_view utf8)
{
    const Console& c = console();
    if (!c.screen) {
        (void)writeAll(c.handle, utf8);
        return;
    }
    (void)::SetConsoleTextAttribute(c.handle, windows::textAttribute(colour, c.originalAttribute));
    attributeChanged = true;
    writeScreen(c.handle, utf8);
}

void sound(unsigned hertz, unsigned milliseconds)
{
    if (console().screen)
        (void)::Beep(hertz, milliseconds);
}

bool writeStandardOutput(std::string_view bytes) { return writeAll(::GetStdHandle(STD_OUTPUT_HANDLE), bytes); }

OpenResult openForReading(const char* path)
{
    const HANDLE file = openExisting(path);
    if (file == INVALID_HANDLE_VALUE)
        return {std::nullopt, noResources(::GetLastError())};
    const std::optional<int> handle = remember(file);
    if (!handle)
        (void)::CloseHandle(file);
    return {handle, !handle};
}

std::optional<int> standardInput()
{
    // A process started with no standard input has none to read: a null
    // or an invalid handle.
    const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
    if (input == nullptr || input == INVALID_HANDLE_VALUE)
        return std::nullopt;
    return remember(input);
}

bool rewind(int handle)
{
    // A pipe or a console has no position to go back to.
    const std::optional<HANDLE> file = handleAt(handle);
    return file && ::GetFileType(*file) == FILE_TYPE_DISK && ::SetFilePointerEx(*file, LARGE_INTEGER{}, nullptr, FILE_BEGIN) != 0;
}

std::optional<std::size_t> readBlock(int handle, std::span<unsigned char> buffer)
{
    const std::optional<HANDLE> file = handleAt(handle);
    if (!file)
        return std::nullopt;
    const auto size = static_cast<DWORD>(std::min<std::size_t>(buffer.size(), MAXDWORD));
    DWORD got = 0;
    if (::ReadFile(*file, buffer.data(), size, &got, nullptr) != 0)
        return got;
    // A pipe whose writer has gone has simply ended.
    if (::GetLastError() == ERROR_BROKEN_PIPE)
        return 0;
    return std::nullopt;
}

void closeFile(int handle)
{
    const std::optional<HANDLE> file = handleAt(handle);
    if (!file)
        return;
    (void)::CloseHandle(*file);
    handles[static_cast<std::size_t>(handle)].reset();
}

std::optional<std::int64_t> fileSize(const char* path)
{
    const HANDLE file = openExisting(path);
    if (file == INVALID_HANDLE_VALUE)
        return std::nullopt;
    // A device such as NUL has no length, and needs none.
    LARGE_INTEGER size{};
    const bool ok = ::GetFileType(file) != FILE_TYPE_DISK || ::GetFileSizeEx(file, &size) != 0;
    (void)::CloseHandle(file);
    if (!ok)
        return std::nullopt;
    return static_cast<std::int64_t>(size.QuadPart);
}

bool writeNewFile(const char* path, std::string_view text)
{
    const std::wstring name = systemName(path);
    // A device (NUL) cannot be replaced by a file: it is written through,
    // and a folder refuses the open.
    if (!isDiskFile(name))
        return writeInPlace(name, text);
    // The new file is written whole beside the old one and moved into its
    // place, so that a write that fails leaves the old one whole.
    const std::wstring temporary = name + L"." + std::to_wstring(::GetCurrentProcessId()) + L".tmp";
    const HANDLE file =
        ::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const bool written = writeOnce(file, text);
    const bool closed = ::CloseHandle(file) != 0;
    if (written && closed && ::MoveFileExW(temporary.c_str(), name.c_str(), MOVEFILE_REPLACE_EXISTING) != 0)
        return true;
    (void)::DeleteFileW(temporary.c_str());
    return false;
}

bool writeFileInDirectory(const char* directory, const char* name, std::string_view text)
{
    std::string path(directory);
    if (!path.empty() && path.back() != '/' && path.back() != '\\')
        path += '\\';
    path += name;
    // A symbolic link or junction is opened as itself, never followed, and
    // then refused like a directory or a file of more than one name; a
    // regular file of its own is emptied before it is written.
    const HANDLE file = ::CreateFileW(systemName(path.c_str()).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                      OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION info{};
    constexpr DWORD kRefused = FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE;
    if (::GetFileType(file) != FILE_TYPE_DISK || ::GetFileInformationByHandle(file, &info) == 0 ||
        (info.dwFileAttributes & kRefused) != 0 || info.nNumberOfLinks != 1 || ::SetEndOfFile(file) == 0) {
        (void)::CloseHandle(file);
        return false;
    }
    return writeAndClose(file, text);
}

void* allocate(std::size_t bytes) { return ::HeapAlloc(::GetProcessHeap(), 0, bytes); }

void release(void* block)
{
    if (block != nullptr)
        (void)::HeapFree(::GetProcessHeap(), 0, block);
}

// Large pages on Windows need a privilege that a judge's account rarely
// has; the heap's own pages serve.
void adviseHugePages(void* /*block*/, std::size_t /*bytes*/) {}

void exitProcess(int code)
{
    if (attributeChanged)
        (void)::SetConsoleTextAttribute(console().handle, console().originalAttribute);
    ::ExitProcess(static_cast<UINT>(code));
}

}  // namespace platform
