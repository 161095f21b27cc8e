/*
 * Builds the paths of the files that stand beside a profile file and creates the temporary one.
 * SidePath and JournalPath write into a caller's buffer of MAX_PATH characters. CreateTemporary
 * takes the fixed path from SidePath, deletes what TemporaryInUse does not report as held, and
 * creates the file, turning to a salted path if the name stays taken and the caller allows it.
 * Writers share only the folder here, so CREATE_NEW decides who gets a name.
 */
#include "platform/win32/temporary_file.h"

#include "platform/win32/profile_lock.h"

namespace win32 {

namespace {

size_t Length(const char* text) {
    size_t n = 0;
    while (text[n] != '\0')
        ++n;
    return n;
}

char* Append(char* p, const char* text, size_t size) {
    for (size_t i = 0; i < size; ++i)
        *p++ = text[i];
    return p;
}

// Leading zeros stay (0x1A2B gives 00001a2b), since the length sums in SidePath and JournalPath
// count on 8 digits.
char* AppendHex(char* p, uint32_t value) {
    for (int shift = 28; shift >= 0; shift -= 4)
        *p++ = "0123456789abcdef"[(value >> shift) & 0xFu];
    return p;
}

// The 64-bit FNV-1a hash of a path, with a-z folded to upper case and '/' taken as '\', so
// that the spellings of one path that the platform treats alike hash alike.
uint64_t PathHash(const char* fullPath) {
    uint64_t hash = 14695981039346656037ull;
    for (const char* p = fullPath; *p != '\0'; ++p) {
        // Unsigned, so that a byte above 127 enters the hash without sign extension.
        unsigned char c = static_cast<unsigned char>(*p == '/' ? '\\' : *p);
        if (c >= 'a' && c <= 'z')
            c = static_cast<unsigned char>(c - ('a' - 'A'));
        hash = (hash ^ c) * 1099511628211ull;
    }
    return hash;
}

// READ_CONTROL and WRITE_DAC let TakeAccessList read and set the access list through this handle.
HANDLE CreateAt(const char* temp) {
    return CreateFileA(temp, GENERIC_READ | GENERIC_WRITE | READ_CONTROL | WRITE_DAC, kLockSharing,
                       nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
}

} // namespace

bool SidePath(const char* fullPath, const char* suffix, uint32_t salt, char* out) {
    const size_t length = Length(fullPath);
    size_t name = length;
    while (name > 0 && fullPath[name - 1] != '\\' && fullPath[name - 1] != '/')
        --name;
    const size_t saltLength = salt != 0 ? 9 : 0;
    char* p = Append(out, fullPath, name);
    // Six is the dot and the suffix; the strict comparison leaves room for the terminator. A full
    // path of up to 253 characters keeps its name, or 244 with a salt.
    if (length + 6 + saltLength < MAX_PATH) {
        *p++ = '.';
        p = Append(p, fullPath + name, length - name);
        if (salt != 0) {
            *p++ = '.';
            p = AppendHex(p, salt);
        }
        p = Append(p, suffix, 5);
    } else if (name + 15 + saltLength < MAX_PATH) {
        p = AppendHex(Append(p, ".~", 2), static_cast<uint32_t>(PathHash(fullPath)));
        if (salt != 0)
            p = AppendHex(p, salt);
        p = Append(p, suffix, 5);
    } else {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return false;
    }
    *p = '\0';
    return true;
}

bool JournalPath(const char* fullPath, uint64_t volume, uint64_t index, char* out) {
    size_t name = Length(fullPath);
    while (name > 0 && fullPath[name - 1] != '\\' && fullPath[name - 1] != '/')
        --name;
    // The added parts come to 32 characters, so the folder may take up to 227.
    if (name + 2 + 8 + 1 + 16 + 5 >= MAX_PATH) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return false;
    }
    char* p = Append(Append(out, fullPath, name), ".~", 2);
    p = AppendHex(p, static_cast<uint32_t>(volume));
    *p++ = '-';
    p = AppendHex(AppendHex(p, static_cast<uint32_t>(index >> 32)), static_cast<uint32_t>(index));
    p = Append(p, ".~jnl", 5);
    *p = '\0';
    return true;
}

bool TemporaryInUse(const char* temp, uint64_t* identity) {
    constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    HANDLE probe = CreateFileA(temp, FILE_WRITE_DATA, kShareAll, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe != INVALID_HANDLE_VALUE) {
        CloseHandle(probe);
        return false;
    }
    // Other refusals, such as a missing file or a read-only leftover, count as not in use, and
    // *identity is not written.
    if (GetLastError() != ERROR_SHARING_VIOLATION)
        return false;
    // Opening for its attributes alone is not refused by any sharing.
    probe = CreateFileA(temp, FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
    BY_HANDLE_FILE_INFORMATION info;
    *identity = 0;
    if (probe != INVALID_HANDLE_VALUE && GetFileInformationByHandle(probe, &info))
        *identity = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    if (probe != INVALID_HANDLE_VALUE)
        CloseHandle(probe);
    return true;
}

HANDLE CreateTemporary(const char* fullPath, bool ownName, char* temp) {
    if (!SidePath(fullPath, kTemporarySuffix, 0, temp))
        return INVALID_HANDLE_VALUE;
    // A writer at work keeps its file; only a leftover goes.
    uint64_t inUse = 0;
    if (!TemporaryInUse(temp, &inUse)) {
        // PutInPlace may have made the file read-only before its writer was killed, and
        // DeleteFileA refuses such a file.
        SetFileAttributesA(temp, FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(temp);
    }
    HANDLE out = CreateAt(temp);
    const DWORD error = GetLastError();
    if (out != INVALID_HANDLE_VALUE || (error != ERROR_FILE_EXISTS && error != ERROR_ACCESS_DENIED))
        return out;
    if (!ownName) {
        // CreateCopyTarget turns this error into kNoRoom.
        SetLastError(ERROR_ALREADY_EXISTS);
        return INVALID_HANDLE_VALUE;
    }
    // A salt of 0 would make SidePath give the fixed name again; with even process and thread ids
    // the last term keeps the result odd.
    const uint32_t salt =
        (GetCurrentProcessId() * 2654435761u) ^ GetCurrentThreadId() ^ (GetTickCount() << 16) ^ 1u;
    if (!SidePath(fullPath, kTemporarySuffix, salt, temp))
        return INVALID_HANDLE_VALUE;
    return CreateAt(temp);
}

} // namespace win32
