// The write rule in front of the library's own writer, with the platform's errors: what the
// Linux stand-in of WritePrivateProfileStringA does, and what the tests call on both builds.
#include "platform/ini/write_rule.h"
#include "platform/platform.h"

namespace {

BOOL Fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

} // namespace

BOOL WriteProfileValue(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR path) {
    switch (profile::BrokenTextRule(section, key, value)) {
    case profile::WriteRule::kKept:
        return path != nullptr ? WriteKeptProfileValue(section, key, value, path)
                               : Fail(ERROR_INVALID_PARAMETER);
    case profile::WriteRule::kNoSection:
        return Fail(ERROR_FILE_NOT_FOUND); // the platform reports a missing file
    default:
        return Fail(ERROR_INVALID_PARAMETER);
    }
}
