// Whether a file the tool is given looks like a device-information file at all, so that a
// wrong file does not pass for a device with every value at its default.
#ifndef ORVANE_TOOL_FILE_CHECK_H
#define ORVANE_TOOL_FILE_CHECK_H

#include <string>

namespace tool {

// Why the file is not text ("it is UTF-16 text", "it holds the byte 0x00 at offset 12"), from
// its first 64 KiB; the empty text for a text file (an empty one too) or one that cannot be
// read. Text is 8-bit: any byte but the control bytes other than tab, line ends, VT, FF and
// Ctrl-Z.
std::string NotTextReason(const std::string& path);

// NotTextReason as far as the platform's profile functions are concerned: on Windows they read
// and write UTF-16 with a byte order mark as text, so such a file gives the empty text there.
std::string UnreadableTextReason(const std::string& path);

// "PATH is not a text file (REASON)" for a file that is not text as the platform reads it
// (UnreadableTextReason); the empty text for a text file.
std::string NotTextSentence(const std::string& path);

// Warns on standard error with NotTextSentence when the file is not text.
void WarnUnlessText(const std::string& path);

// True when the library finds at least one key of [DeviceInfo] in the file.
bool HasDeviceInfoKey(const std::string& path);

// Warns on standard error when the file is empty or not text, or when the library finds none
// of the keys of [DeviceInfo] in it (so that what it shows are the defaults).
void WarnUnlessDeviceFile(const std::string& path);

} // namespace tool

#endif
