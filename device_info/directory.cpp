// Listing of the device-information files of a folder: ReadOrvaneDirectory.
#include <stddef.h>

#include "device_info/compose.h"
#include "device_info/device_info.h"
#include "platform/platform.h"

namespace {

constexpr int32_t kText = ORVANE_PATH_CAPACITY;
constexpr const char* kDefaultPattern = "NRX7070 QX*";

bool IsEmpty(const char* text) {
    return text == nullptr || text[0] == '\0';
}

} // namespace

OrvaneStatus ReadOrvaneDirectory(const char* folder, const char* pattern, char** list,
                                 int32_t stride, int32_t* count) {
    // Every text below is cut nowhere: one that does not fit its buffer lists nothing, since a
    // cut folder or pattern would search somewhere else.
    char base[kText];
    int32_t baseLength;
    if (IsEmpty(folder)) {
        const HRESULT result = SHGetFolderPathA(nullptr, CSIDL_COMMON_APPDATA | CSIDL_FLAG_CREATE,
                                                nullptr, SHGFP_TYPE_CURRENT, base);
        if (result != S_OK)
            return static_cast<OrvaneStatus>(result);
        // The host's text goes in verbatim; it begins and ends with a backslash.
        baseLength = ComposeAppend(base, lstrlenA(base), kText, GszDefProfileDir);
        if (baseLength >= 0)
            baseLength = ComposeAppend(base, baseLength, kText, "Orvane\\");
    } else {
        baseLength = ComposeAppend(base, 0, kText, folder);
    }

    char searchText[kText];
    int32_t searchLength = -1;
    if (baseLength >= 0)
        searchLength = ComposeAppend(searchText, 0, kText, base);
    if (searchLength >= 0)
        searchLength = ComposeAppend(searchText, searchLength, kText,
                                     IsEmpty(pattern) ? kDefaultPattern : pattern);
    const int32_t capacity = *count;
    if (searchLength < 0 || capacity < 1) {
        *count = 0;
        return ORVANE_OK;
    }

    WIN32_FIND_DATAA record;
    HANDLE search = FindFirstFileA(searchText, &record);
    if (search == INVALID_HANDLE_VALUE) {
        *count = 0;
        return ORVANE_OK;
    }
    // A path fits its entry with its terminator, and never exceeds 260 characters.
    const int32_t room = stride < kText ? stride : kText;
    int32_t filled = 0;
    for (;;) {
        if (baseLength + lstrlenA(record.cFileName) < room) {
            char* entry = *list + static_cast<ptrdiff_t>(filled) * stride;
            ComposeAppend(entry, ComposeAppend(entry, 0, room, base), room, record.cFileName);
            ++filled;
        }
        // The next match is asked for before the capacity is compared, as callers may rely on
        // the search having gone one step further.
        if (!FindNextFileA(search, &record) || filled >= capacity)
            break;
    }
    FindClose(search);
    *count = filled;
    return ORVANE_OK;
}
