// What every subcommand of the orvane tool shares: its errors and exit statuses, the reading of
// identifiers and the texts it prints.
#ifndef ORVANE_TOOL_CLI_H
#define ORVANE_TOOL_CLI_H

#include <cstdint>
#include <stdexcept>
#include <string>

#include "base/characters.h"

namespace tool {

// Exit statuses, as grep gives them and the same for every command: 0 something was found
// (or done), 1 nothing was found, 2 an error (a bad command line, a file that cannot be read,
// a refused write, a directive the library does not take).
enum { kExitOk = 0, kExitNone = 1, kExitError = 2 };

// Thrown for bad command lines; main prints the message and exits with kExitError.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Thrown when a request cannot be carried out; main prints the message, exits with kExitError.
struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Thrown when a well-formed request finds nothing (no such device, key or message); main
// prints the message and exits with kExitNone.
struct NotFound : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// An integer argument, read alike by every command and as device files' integers are read: an
// optional sign, then 0x and hexadecimal digits, 0o and octal digits, 0b and binary digits, or
// decimal digits (a leading 0 is not octal: 012 is twelve); nothing else. Throws UsageError
// naming what (e.g. "identifier") for another form or a value outside [min, max].
int64_t ParseInteger(const std::string& text, const char* what, int64_t min, int64_t max);

// The value of a hexadecimal digit (either case), 16 for any other character: the library's
// own digit table, for the tool's chars.
inline int DigitValue(char c) {
    return static_cast<int>(::DigitValue(static_cast<unsigned char>(c)));
}

// ParseInteger for a signed 32-bit value.
int32_t ParseInt32(const std::string& text, const char* what);

// True when text has the form ParseInteger accepts (whatever its magnitude).
bool LooksLikeInteger(const std::string& text);

// The path as the file system sees it: on Linux the library's '\' separators become '/'.
std::string NativePath(const std::string& path);

// A file path given on the command line as the library is to take it: on Windows the
// platform's profile functions look for a bare file name (x.ini) in the Windows folder, so
// such a name becomes .\x.ini, the file of the current folder; any other path stays.
std::string FilePathForLibrary(const std::string& path);

// The path of a file given on the command line, as FilePathForLibrary gives it to the
// library. Throws Failure unless it names an existing regular file.
std::string ExistingFile(const std::string& path);

// A C-style quoted literal, for showing texts with blanks or control characters: \" \\ \n \r
// \t, \xHH for the other control characters, and every other byte as ShownText gives it.
std::string Quoted(const std::string& text);

// A path or an argument with every control byte (0x00-0x1F, 0x7F) written as \xHH, so that it
// cannot drive the terminal; every other byte stays as it is, so that a printed path names
// the file. The texts of files go through ShownText instead.
std::string Printable(const std::string& text);

// The status as the platform writes it: 0x8007000E.
std::string StatusText(uint32_t status);

// Writes one "orvane: warning: ..." line on standard error.
void Warn(const std::string& text);

// Writes one "orvane: note: ..." line on standard error, for an answer that is empty.
void Note(const std::string& text);

} // namespace tool

#endif
