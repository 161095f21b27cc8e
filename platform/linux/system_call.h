// Calling the system on Linux: retrying a call that a signal interrupted, and the Windows error
// code that the platform would give for a failure.
#ifndef ORVANE_SYSTEM_CALL_H
#define ORVANE_SYSTEM_CALL_H

#include <errno.h>

#include "platform/platform.h"

namespace platform {

// Calls call() again for as long as it fails (-1) with EINTR; returns its first other result.
// Not for close(), which on Linux has released the descriptor even when interrupted.
template <class Call> auto RetryInterrupted(Call call) -> decltype(call()) {
    for (;;) {
        const auto result = call();
        if (result != -1 || errno != EINTR)
            return result;
    }
}

// The Windows error code for the errno value of a failed call. A missing name gives
// ERROR_FILE_NOT_FOUND; a caller that was looking up a folder says ERROR_PATH_NOT_FOUND itself.
DWORD WindowsError(int error);

// Sets the last error from errno (through WindowsError) and returns false.
bool FailWithErrno();

} // namespace platform

#endif
