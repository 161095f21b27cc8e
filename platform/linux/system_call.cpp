// The one map from errno values to the platform's error codes.
#include "platform/linux/system_call.h"

namespace platform {

// Several errno values share one code, so a caller that must tell them apart tests errno first, as
// TakeLockFile does with ELOOP and EACCES.
DWORD WindowsError(int error) {
    switch (error) {
    case 0:
        return ERROR_SUCCESS;
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
    case ELOOP:
        return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
        return ERROR_ACCESS_DENIED;
    case EEXIST:
        return ERROR_ALREADY_EXISTS;
    case ENAMETOOLONG:
        return ERROR_FILENAME_EXCED_RANGE;
    case ENOSPC:
    case EDQUOT:
        return ERROR_DISK_FULL;
    case ENOMEM:
    case EMFILE:
    case ENFILE:
        return ERROR_NOT_ENOUGH_MEMORY;
    case EAGAIN:
        return ERROR_SHARING_VIOLATION;
    case EINVAL:
        return ERROR_INVALID_PARAMETER;
    // Any unlisted value, EIO for example, still gives a nonzero code, so no failure reads as
    // success.
    default:
        return ERROR_GEN_FAILURE;
    }
}

bool FailWithErrno() {
    // Reads errno as it stands, so call it before any cleanup that may overwrite errno.
    SetLastError(WindowsError(errno));
    return false;
}

} // namespace platform
