// Paths as the library's callers write them ('\' separators) turned into Linux paths.
#ifndef ORVANE_NATIVE_PATH_H
#define ORVANE_NATIVE_PATH_H

#include <stddef.h>

#include "platform/platform.h"

// Room for any path Linux accepts (PATH_MAX) and its terminator.
constexpr size_t kNativePathCapacity = 4096;

// Copies path into out (kNativePathCapacity bytes) with every '\' mapped to '/'. Fails on a
// null path (error 87) or one that does not fit (error 206).
inline bool ToNativePath(const char* path, char* out) {
    if (path == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    size_t i = 0;
    for (; path[i] != '\0'; ++i) {
        if (i + 1 >= kNativePathCapacity) {
            SetLastError(ERROR_FILENAME_EXCED_RANGE);
            return false;
        }
        out[i] = path[i] == '\\' ? '/' : path[i];
    }
    out[i] = '\0';
    return true;
}

#endif
