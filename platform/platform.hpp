// Everything that touches the operating system, behind one small interface:
// the command line, the environment, the console, the tone, files, standard
// input and output, memory and the exit.
//
// The rest of the checker is plain logic over these calls; a new system
// needs only a new implementation of this header. The console stands in for
// a colour text screen: it is the process's standard error, never standard
// output. Nothing here knows of verdicts or code pages beyond what a call
// says.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace platform {

// The start of every program: main() hands over the command line it
// received; a system whose real command line is not argv (Windows) reads
// its own instead. Argument 0 is the program's own path; argumentCount()
// does not count it. A standard stream that was closed when the program
// started is remembered as closed and held on a null device, so that no
// file opened later takes its place: nothing is read from such a standard
// input and nothing written to such a standard output.
void setArguments(int argc, char** argv);
int argumentCount();
// An argument as the system gave it, fit to be passed back to the calls
// below that take a path; "" for an index with no argument.
const char* argument(int index);
// The same argument as code page 866 text for messages.
std::string_view argumentText(int index);

// An environment variable; nullopt when it is not set.
std::optional<std::string_view> environment(const char* name);

// Writes UTF-8 text to the console in a foreground colour of the 16-colour
// text palette (0 to 15). The background is never touched; colours are
// shown only where the console is a screen, never sent into a pipe or a
// file. Failures are not reported: there is no one to report them to.
void writeConsole(int colour, std::string_view utf8);

// A tone of the given pitch and length, where the console can sound one.
void sound(unsigned hertz, unsigned milliseconds);

// Writes all of bytes to standard output; false when that failed or
// standard output was closed at the start.
bool writeStandardOutput(std::string_view bytes);

// Files. A handle is a small non-negative number.
//
// An open for reading: the handle, or why there is none. A file that is
// not there, is no file (a directory) or may not be read is the file's
// fault; a system with no descriptor or memory left (EMFILE, ENFILE,
// ENOMEM) is not.
struct OpenResult {
    std::optional<int> handle;
    bool outOfResources = false;
};
OpenResult openForReading(const char* path);
// Standard input as a handle to read: a pipe or a file, never sought;
// nullopt when it was closed at the start.
std::optional<int> standardInput();
// Moves a handle back to the start of its file, for a second reading
// after the verdict; false where that cannot be (a pipe, a terminal).
bool rewind(int handle);
// Reads the next block of at most buffer.size() bytes: the count, 0 at the
// end, or nullopt on an error.
std::optional<std::size_t> readBlock(int handle, std::span<unsigned char> buffer);
void closeFile(int handle);
// The length of the named file, from a second handle of its own, opened for
// reading only; nullopt when that second open fails.
std::optional<std::int64_t> fileSize(const char* path);
// Writes text to a new file beside path and renames it into path's place;
// false when any step, closing included, failed. A write that fails leaves
// the file that stood there whole, or none where there was none, never a
// file half written. A device is written through (and left as it was
// when that failed); where the directory takes no new file, a file there
// already is written in place, and emptied when its writing fails.
bool writeNewFile(const char* path, std::string_view text);
// The same for the file name inside directory, created there or, when it
// is a regular file of its own already, truncated: a symbolic link, a
// second name of another file, or anything but a regular file placed there
// under that name is never written through; the call fails instead.
bool writeFileInDirectory(const char* directory, const char* name, std::string_view text);

// Raw memory for the checker's pools; nullptr when there is none left.
void* allocate(std::size_t bytes);
void release(void* block);
// Asks for huge pages under [block, block + bytes) where the system offers
// them on request; a hint that may do nothing, never a failure.
void adviseHugePages(void* block, std::size_t bytes);

[[noreturn]] void exitProcess(int code);

}  // namespace platform
