// The spool is a file of the user's own temporary folder, removed when its handle closes (by
// the system, also for a killed writer), so that a folder that takes no file still gets its
// write and memory stays fixed.
#include "platform/win32/rewrite_in_place.h"

#include "platform/win32/handle_io.h"

namespace win32 {

namespace {

// A new file in the user's temporary folder, its name in name. INVALID_HANDLE_VALUE with the
// last error set when none can be made.
HANDLE CreateSpool(DWORD flags, char* name) {
    char folder[MAX_PATH];
    const DWORD length = GetTempPathA(sizeof folder, folder);
    if (length == 0 || length >= sizeof folder) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    if (GetTempFileNameA(folder, "orv", 0, name) == 0)
        return INVALID_HANDLE_VALUE;
    const HANDLE spool = CreateFileA(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                     TRUNCATE_EXISTING, FILE_ATTRIBUTE_TEMPORARY | flags, nullptr);
    if (spool == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        DeleteFileA(name);
        SetLastError(error);
    }
    return spool;
}

// Writes the spool's bytes over the file from offset at, cuts the file there and flushes it.
bool CopyOver(HANDLE spool, HANDLE file, uint64_t at) {
    uint64_t copied = 0;
    return Seek(spool, 0) && Seek(file, at) && CopyRest(spool, file, &copied) &&
           SetEndOfFile(file) && FlushFileBuffers(file);
}

// The new file from offset skip on: the bytes before it stay in the file as they are.
class TailTarget final : public profile::EditTarget {
public:
    TailTarget(HANDLE old, HANDLE out, uint64_t skip) : inner_(old, out), skip_(skip) {}

    bool CopyOld(uint64_t from, uint64_t to) override {
        return to <= skip_ || inner_.CopyOld(from > skip_ ? from : skip_, to);
    }
    bool Put(const char* data, size_t size) override { return inner_.Put(data, size); }

private:
    HandleTarget inner_;
    uint64_t skip_;
};

} // namespace

bool RewriteInPlace(HANDLE file, const profile::Splice* splices, int count) {
    char name[MAX_PATH];
    const HANDLE spool = CreateSpool(FILE_FLAG_DELETE_ON_CLOSE, name);
    if (spool == INVALID_HANDLE_VALUE)
        return false;
    // The spool takes the new file from the first changed byte on.
    const uint64_t from = splices[0].from;
    TailTarget target(file, spool, from);
    bool ok = profile::WriteEdited(splices, count, true, target);
    ok = ok && CopyOver(spool, file, from);
    const DWORD error = GetLastError();
    CloseHandle(spool);
    SetLastError(error);
    return ok;
}

bool RewriteInPlaceByPlatform(HANDLE file, LPCSTR section, LPCSTR key, LPCSTR value) {
    char name[MAX_PATH];
    HANDLE copy = CreateSpool(0, name);
    if (copy == INVALID_HANDLE_VALUE)
        return false;
    uint64_t copied = 0;
    bool ok = Seek(file, 0) && CopyRest(file, copy, &copied);
    CloseHandle(copy);
    copy = INVALID_HANDLE_VALUE;
    if (ok) {
        WritePrivateProfileStringA(nullptr, nullptr, nullptr, name);
        ok = WritePrivateProfileStringA(section, key, value, name) != FALSE;
    }
    if (ok) {
        copy = CreateFileA(name, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
        ok = copy != INVALID_HANDLE_VALUE && CopyOver(copy, file, 0);
    }
    const DWORD error = GetLastError();
    if (copy != INVALID_HANDLE_VALUE)
        CloseHandle(copy);
    DeleteFileA(name);
    SetLastError(error);
    return ok;
}

} // namespace win32
