// SHGetFolderPathA for the one folder the library asks for: the machine-wide application-data
// folder, PROGRAMDATA when that is set and absolute, else /var/lib.
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include "platform/platform.h"
#include "platform/linux/system_call.h"

namespace {

// The platform's HRESULT form of a Windows error.
HRESULT HResultOf(DWORD error) {
    return static_cast<HRESULT>(0x80070000u | error);
}

bool IsFolder(const char* path) {
    struct stat info;
    return stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

// Creates path and its missing parents; 0 or the Windows error. Each separator is cut in turn
// to name one ancestor, then put back.
DWORD CreateFolders(char* path) {
    for (char* p = path + 1;; ++p) {
        if (*p != '/' && *p != '\0')
            continue;
        const char kept = *p;
        *p = '\0';
        const int error = mkdir(path, 0777) == 0 ? 0 : errno;
        *p = kept;
        if (error == ENOENT)
            return ERROR_PATH_NOT_FOUND;
        if (error != 0 && error != EEXIST)
            return platform::WindowsError(error);
        if (kept == '\0')
            return IsFolder(path) ? 0 : ERROR_ALREADY_EXISTS;
    }
}

} // namespace

HRESULT SHGetFolderPathA(HWND, int folder, HANDLE, DWORD, LPSTR path) {
    if (path == nullptr)
        return E_INVALIDARG;
    path[0] = '\0';
    if ((folder & ~CSIDL_FLAG_CREATE) != CSIDL_COMMON_APPDATA)
        return E_INVALIDARG;

    const char* base = getenv("PROGRAMDATA");
    if (base == nullptr || base[0] != '/')
        base = "/var/lib";
    size_t length = strlen(base);
    while (length > 1 && base[length - 1] == '/')
        --length;
    if (length >= MAX_PATH)
        return HResultOf(ERROR_FILENAME_EXCED_RANGE);
    memcpy(path, base, length);
    path[length] = '\0';

    if (IsFolder(path))
        return S_OK;
    DWORD error = ERROR_FILE_NOT_FOUND;
    if ((folder & CSIDL_FLAG_CREATE) != 0 && (error = CreateFolders(path)) == 0)
        return S_OK;
    path[0] = '\0';
    return HResultOf(error);
}
