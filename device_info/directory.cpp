// Listing of the device-information files of a folder: ReadOrvaneDirectory.
#include <stddef.h>

#include "device_info/compose.h"
#include "device_info/device_info.h"
#include "platform/platform.h"

namespace {

constexpr int32_t kText = ORVANE_PATH_CAPACITY;
constexpr const char* kDefaultPattern = "NRX7070 QX*";

bool is_empty(const char* text) {
    return text == nullptr || text[0] == '\0';
}

} // namespace

OrvaneStatus ReadOrvaneDirectory(const char* folder, const char* pattern, char** list,
                                 int32_t stride, int32_t* count) {
    // Every text below is cut nowhere: one that does not fit its buffer lists nothing, since a
    // cut folder or pattern would search somewhere else.
    char base[kText];
    int32_t base_length;
    if (is_empty(folder)) {
        const HRESULT result = SHGetFolderPathA(nullptr, CSIDL_COMMON_APPDATA | CSIDL_FLAG_CREATE,
                                                nullptr, SHGFP_TYPE_CURRENT, base);
        if (result != S_OK)
            return static_cast<OrvaneStatus>(result);
        // The host's text goes in verbatim; it begins and ends with a backslash.
        base_length = compose_append(base, lstrlenA(base), kText, GszDefProfileDir);
        if (base_length >= 0)
            base_length = compose_append(base, base_length, kText, "Orvane\\");
    } else {
        base_length = compose_append(base, 0, kText, folder);
    }

    char search_text[kText];
    int32_t search_length = -1;
    if (base_length >= 0)
        search_length = compose_append(search_text, 0, kText, base);
    if (search_length >= 0)
        search_length = compose_append(search_text, search_length, kText,
                                       is_empty(pattern) ? kDefaultPattern : pattern);
    const int32_t capacity = *count;
    if (search_length < 0 || capacity < 1) {
        *count = 0;
        return ORVANE_OK;
    }

    WIN32_FIND_DATAA record;
    HANDLE search = FindFirstFileA(search_text, &record);
    if (search == INVALID_HANDLE_VALUE) {
        *count = 0;
        return ORVANE_OK;
    }
    // A path fits its entry with its terminator, and never exceeds 260 characters.
    const int32_t room = stride < kText ? stride : kText;
    int32_t filled = 0;
    for (;;) {
        if (base_length + lstrlenA(record.cFileName) < room) {
            char* entry = *list + static_cast<ptrdiff_t>(filled) * stride;
            compose_append(entry, compose_append(entry, 0, room, base), room, record.cFileName);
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
