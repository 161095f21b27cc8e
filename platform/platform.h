// The one place that knows the platform. On Windows the library calls the system's functions;
// elsewhere it calls our stand-ins of the same names and signatures, so that the library's own
// code is the same on both.
#ifndef ORVANE_PLATFORM_H
#define ORVANE_PLATFORM_H

#include <stdint.h>

#if defined(_WIN32)

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <shlobj.h>

// The host's profile directory text, exported as data by the host executable.
// NOLINTNEXTLINE(readability-identifier-naming): the name hosts export.
extern "C" __declspec(dllimport) char GszDefProfileDir[];

#else

// NOLINTBEGIN(readability-identifier-naming): the platform's own names, types and fields.

typedef uint32_t DWORD;
typedef int32_t BOOL;
typedef uint32_t UINT;
typedef int32_t INT;
typedef int32_t HRESULT;
typedef const char* LPCSTR;
typedef char* LPSTR;
typedef void* HANDLE;
typedef void* HWND;

#define TRUE 1
#define FALSE 0
#define MAX_PATH 260
#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1)))

#define ERROR_SUCCESS 0u
#define ERROR_FILE_NOT_FOUND 2u
#define ERROR_PATH_NOT_FOUND 3u
#define ERROR_ACCESS_DENIED 5u
#define ERROR_INVALID_HANDLE 6u
#define ERROR_NOT_ENOUGH_MEMORY 8u
#define ERROR_NO_MORE_FILES 18u
#define ERROR_GEN_FAILURE 31u
#define ERROR_SHARING_VIOLATION 32u
#define ERROR_DISK_FULL 112u
#define ERROR_ALREADY_EXISTS 183u
#define ERROR_INVALID_PARAMETER 87u
#define ERROR_INVALID_NAME 123u
#define ERROR_FILENAME_EXCED_RANGE 206u
#define ERROR_FILE_TOO_LARGE 223u
#define ERROR_DIRECTORY 267u

#define S_OK 0
#define E_OUTOFMEMORY static_cast<HRESULT>(0x8007000Eu)
#define E_INVALIDARG static_cast<HRESULT>(0x80070057u)

#define FILE_ATTRIBUTE_DIRECTORY 0x10u
#define FILE_ATTRIBUTE_NORMAL 0x80u

#define CSIDL_COMMON_APPDATA 0x0023
#define CSIDL_FLAG_CREATE 0x8000
#define SHGFP_TYPE_CURRENT 0

struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};

struct WIN32_FIND_DATAA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    char cFileName[MAX_PATH];
    char cAlternateFileName[14];
};

// Thread-local last error, as the platform keeps it.
DWORD GetLastError();
void SetLastError(DWORD error);

// Profile (INI) files. Every path may use '\' as separator.
//
// Reads stream the file through a fixed chunk (no heap, no limit on a line's length) and stop at
// the line that decides. Where ours differs: a file larger than ORVANE_DEVICE_FILE_MAX_BYTES
// (1 MiB) is not read, so that no read costs more than that whatever a file's apparent size (the
// default then, last error 223); text inside a pair of quotes may fill the whole capacity,
// a byte order mark is skipped but the text is not converted, and nothing between the result's
// terminator and the capacity is touched. The lines before the first header always form the
// first section named by the empty text. A path without a folder names a file in the current
// folder (the platform looks in the Windows folder).
//
// Name lists, as on the platform: a null section gives the section names (a null key as
// well), a null key the key names of the first section of that name (named untrimmed). Each
// name is followed by a NUL and the list by one more; the result counts the bytes before the
// last NUL. Section names come in file order, trimmed, duplicates kept; an empty header and
// the lines before the first header are not listed. Key names come in file order, trimmed,
// duplicates kept; lines without '=' and lines that begin with ';' are not listed ("=v" lists
// the empty name). A list fits when it leaves a byte spare; otherwise the first capacity - 2
// bytes of it are kept, cut anywhere, then two NULs, and the result is capacity - 2. A list of
// keys that comes out empty gives the default as it is (cut to the capacity); a list of
// sections gives the empty text.
//
// A path is walked one folder at a time on descriptors, and a link is followed only when it
// belongs to the caller (effective user) or to the owner of the folder that holds it; another
// link fails with error 5, reads then giving the default. No file is created through a link.
//
// Writes are lossless (only the key's line changes, or one line or one section is added),
// refuse a CR or LF in the section, key or value, and keep who may read and write the file.
// Writers take a write lock on the file itself (an open-file lock, released before the call
// returns, also in a forked child), wait for another's at most 5 seconds and then fail with
// ERROR_SHARING_VIOLATION. The edited file replaces the old one through a temporary file in
// the same folder (".NAME.RANDOM.~tmp", created exclusively), flushed, given the old file's
// owner, group, mode and extended attributes (ACLs among them) and renamed over it; where
// these cannot all be given, the file has more than one link (where fs.protected_hardlinks
// keeps anyone from planting one), or the folder is not writable, the file is rewritten in
// place from the first changed byte. A file without any write permission bit is refused
// (error 5) even for the superuser, unless the write changes nothing. A writer removes its
// own user's temporary files of the file that a killed writer left. Deletes compare names
// untrimmed. Failures set the last error: 2 for a null section (as on the platform) or a link
// whose target is missing, 3 for a missing folder, 5 for no access, 32 for a lock not had in
// time, 87 for a refused text, 112 for a full disk.
DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPSTR buffer,
                               DWORD capacity, LPCSTR path);
UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR path);
BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR path);

// Strings.
int lstrlenA(LPCSTR text);
LPSTR lstrcpynA(LPSTR dest, LPCSTR src, int capacity);

// Wildcard file search. The search text is split at its last separator into folder and
// pattern; the pattern works as on the platform, DOS wildcards and all (see
// platform/linux/wildcard_pattern.h): '*' any run, '?' one character but none before a dot or at
// the end, "*." the names that hold no dot, trailing spaces dropped, case-insensitive for
// ASCII; there are no 8.3 short names to match. Names that hold a '\' are not listed (they
// cannot exist on the platform). Names come sorted by their bytes with a-z folded to upper
// case (names that differ only in case by their own bytes), "." and ".." first. The folder is
// found as the profile functions find a file's folder, a link on the way followed only under
// their rule (error 5 otherwise), and read once, at FindFirstFileA. Only cFileName and
// dwFileAttributes of the record are filled. Errors: 3 for a folder that does not exist, 267 for
// one that is a file, 206 for a pattern beyond 259 characters, 8 when memory runs out, 2 when
// nothing matches, 18 after the last match.
HANDLE FindFirstFileA(LPCSTR searchText, WIN32_FIND_DATAA* record);
BOOL FindNextFileA(HANDLE search, WIN32_FIND_DATAA* record);
BOOL FindClose(HANDLE search);

// Shell folders: only the common application-data folder (0x0023, with the creation flag
// 0x8000) is known, another identifier fails with E_INVALIDARG. Its path is PROGRAMDATA when
// that is set and absolute, else /var/lib, without a trailing separator. Failures are
// 0x80070000 | the Windows error (0x80070002 for a missing folder without the flag, 0x80070005
// for access denied, 0x800700CE for a path beyond 259 characters) and leave path empty.
HRESULT SHGetFolderPathA(HWND window, int folder, HANDLE token, DWORD flags, LPSTR path);

// The host's profile directory text: an undefined data symbol of the shared library that the
// host executable exports.
extern "C" char GszDefProfileDir[];

// NOLINTEND(readability-identifier-naming)

#endif

// The library's reads of a device file: the arguments and results of GetPrivateProfileStringA
// and GetPrivateProfileIntA, except that a file larger than ORVANE_DEVICE_FILE_MAX_BYTES reads as
// a missing one (the default). On Windows the file's size is asked first (its metadata, nothing
// of it is read), then the platform reads it; elsewhere the stand-in, which refuses such a file
// on the descriptor it reads, is called as it is.
#if defined(_WIN32)
DWORD ReadProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPSTR buffer,
                        DWORD capacity, LPCSTR path);
UINT ReadProfileInt(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR path);
#else
inline DWORD ReadProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPSTR buffer,
                               DWORD capacity, LPCSTR path) {
    return GetPrivateProfileStringA(section, key, defaultText, buffer, capacity, path);
}
inline UINT ReadProfileInt(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR path) {
    return GetPrivateProfileIntA(section, key, defaultValue, path);
}
#endif

// Whether path names a file larger than ORVANE_DEVICE_FILE_MAX_BYTES - headroom (headroom below
// the bound), from its metadata alone; false for a missing file or one that cannot be examined.
// The last error stays as it was.
bool ProfileFileTooLarge(LPCSTR path, uint32_t headroom = 0);

// Joins the values of the keys prefix + "0" .. prefix + (count - 1) in decimal of section, as
// ReadProfileString reads them into 256 bytes (so at most 255 characters each; an absent key
// gives an empty line), with one line feed between two lines, into text, which holds count * 256
// bytes; count is 1 to ORVANE_MESSAGE_MAX_LINES. Elsewhere than on Windows one pass over the
// file; on Windows one platform read per line, the platform keeping the parsed file between
// them (its size was asked by the caller's read of the count).
void ReadProfileLines(LPCSTR section, LPCSTR prefix, int32_t count, LPSTR text, LPCSTR path);

// The library's own profile writer: WritePrivateProfileStringA's arguments and result, for
// texts that keep the write rule (platform/ini/write_rule.h), which the caller has checked.
// On Windows it is platform/win32/'s: the lossless edit of the Linux stand-in, serialised per
// file across threads, processes and machines by the file itself, opened for writing without
// sharing writing (waited for at most 5 s: error 32), written to a temporary file in the same
// folder that takes the file's attributes and access list, flushed and renamed over it; a
// rename blocked by another program's open handle is tried again for 2 s (then error 32 or
// 5). Files with several links and files in a folder that takes no new file are written in
// place; UTF-16 files are edited by the platform's writer in a copy. Elsewhere it is the
// stand-in's.
BOOL WriteKeptProfileValue(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR path);

// WriteKeptProfileValue behind the write rule: a null section fails with error 2 (as the
// platform reports it), a text that breaks the rule or a null path with error 87. The Linux
// stand-in WritePrivateProfileStringA is this.
BOOL WriteProfileValue(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR path);

#endif
