// Everything that touches the operating system, behind one small interface:
// the command line, the console, the tone, files, memory and the exit.
//
// The rest of the checker is plain logic over these calls. The console
// stands in for a colour text screen: it is the process's standard error,
// never standard output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace platform {

// The command line as main() received it. Argument 0 is the program's own
// path; argumentCount() does not count it.
void setArguments(int argc, char** argv);
int argumentCount();
const char* argument(int index);  // "" for an index with no argument

// Writes code page 866 text in a foreground colour of the 16-colour text
// palette (0 to 15). The background is never touched.
void writeConsole(int colour, std::string_view text);

// A tone of the given pitch and length.
void sound(unsigned hertz, unsigned milliseconds);

// Files. A handle is a small non-negative number.
std::optional<int> openForReading(const char* path);
// Reads up to buffer.size() bytes: the count, 0 at the end, or nullopt on
// an error.
std::optional<std::size_t> readFile(int handle, std::span<unsigned char> buffer);
void closeFile(int handle);
// The length of the named file, from a second handle of its own; nullopt
// when that second open fails.
std::optional<std::int64_t> fileSize(const char* path);
// Creates or truncates the file and writes text to it; false when any step,
// closing included, failed.
bool writeNewFile(const char* path, std::string_view text);

// Raw memory for the checker's pools; nullptr when there is none left.
void* allocate(std::size_t bytes);
void release(void* block);

[[noreturn]] void exitProcess(int code);

}  // namespace platform
