// The DLL's reads of device files: the platform's profile reader, behind a question of the
// file's size, so that a file beyond the bound of a device file costs one metadata query
// rather than a read of its apparent size (the platform's reader reads a whole file at once).
#include "device_info/device_info.h"
#include "platform/platform.h"
#include "base/integer_digits.h"

namespace {

// The platform's reader looks for a bare name ("device.ini": no separator, no drive) in the
// Windows folder; the size is asked of that file.
bool IsBareName(const char* path) {
    for (const char* p = path; *p != '\0'; ++p)
        if (*p == '\\' || *p == '/')
            return false;
    const bool drive = ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) &&
                       path[1] == ':';
    return !drive;
}

bool SizeExceeds(const char* path, uint32_t headroom) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return false;
    return data.nFileSizeHigh != 0 ||
           uint64_t{data.nFileSizeLow} + headroom > ORVANE_DEVICE_FILE_MAX_BYTES;
}

} // namespace

bool ProfileFileTooLarge(LPCSTR path, uint32_t headroom) {
    if (path == nullptr || path[0] == '\0')
        return false;
    const DWORD error = GetLastError();
    bool tooLarge;
    if (IsBareName(path)) {
        char full[2 * MAX_PATH];
        const UINT folder = GetWindowsDirectoryA(full, MAX_PATH);
        const int name = lstrlenA(path);
        tooLarge = folder > 0 && folder < MAX_PATH &&
                   static_cast<size_t>(folder) + 1 + static_cast<size_t>(name) < sizeof full &&
                   SizeExceeds(lstrcatA(lstrcatA(full, "\\"), path), headroom);
    } else {
        tooLarge = SizeExceeds(path, headroom);
    }
    SetLastError(error);
    return tooLarge;
}

DWORD ReadProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPSTR buffer,
                        DWORD capacity, LPCSTR path) {
    // A file beyond the bound is read as a missing one, by the platform itself, so that the
    // default (or an empty list of names) comes as it comes for a missing file: the path below
    // names nothing, as no name may hold a '<'.
    constexpr char kMissingFile[] = "C:\\<\\missing.ini";
    return GetPrivateProfileStringA(section, key, defaultText, buffer, capacity,
                                    ProfileFileTooLarge(path) ? kMissingFile : path);
}

UINT ReadProfileInt(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR path) {
    if (ProfileFileTooLarge(path))
        return static_cast<UINT>(defaultValue);
    return GetPrivateProfileIntA(section, key, defaultValue, path);
}

void ReadProfileLines(LPCSTR section, LPCSTR prefix, int32_t count, LPSTR text, LPCSTR path) {
    constexpr int kKeyCapacity = 128;
    constexpr DWORD kLineCapacity = 256;
    char key[kKeyCapacity];
    const int prefixLength = lstrlenA(prefix);
    text[0] = '\0';
    // Room for the prefix, any index of a message's line (at most 3 digits) and a terminator.
    if (prefixLength > kKeyCapacity - 4)
        return;
    lstrcpynA(key, prefix, kKeyCapacity);
    // Each line is read straight into its place: line i starts at most i * 256 bytes in.
    char* out = text;
    for (int32_t i = 0; i < count && i < ORVANE_MESSAGE_MAX_LINES; ++i) {
        *WriteBareDecimal(key + prefixLength, static_cast<uint32_t>(i)) = '\0';
        if (i > 0)
            *out++ = '\n';
        GetPrivateProfileStringA(section, key, "", out, kLineCapacity, path);
        out += lstrlenA(out);
    }
}
