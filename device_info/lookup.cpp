// Lookup of a device-information file by its identifier: OrvanePath.
#include <new>

#include "device_info/device_info.h"
#include "platform/platform.h"

OrvaneStatus OrvanePath(int32_t identifier, char* path) {
    // The scratch list lives only during this call; its bytes are never initialised, since
    // only the entries that the listing fills are read.
    char* list = new (std::nothrow) char[ORVANE_LOOKUP_ENTRIES * ORVANE_PATH_CAPACITY];
    if (list == nullptr)
        return ORVANE_OUT_OF_MEMORY;
    int32_t count = ORVANE_LOOKUP_ENTRIES;
    OrvaneStatus status = ReadOrvaneDirectory("", "", &list, ORVANE_PATH_CAPACITY, &count);
    if (status == ORVANE_OK) {
        status = ORVANE_NOT_FOUND;
        for (int32_t i = 0; i < count; ++i) {
            const char* entry = list + i * ORVANE_PATH_CAPACITY;
            // A file without the key, or that cannot be read, counts as -1. So does one beyond
            // the bound of a device file, which no identifier finds: the read refuses it without
            // reading its contents, and -1 asks its size besides.
            const int32_t id =
                static_cast<int32_t>(ReadProfileInt("DeviceInfo", "DeviceID", -1, entry));
            if (id == identifier && (id != -1 || !ProfileFileTooLarge(entry))) {
                lstrcpynA(path, entry, ORVANE_PATH_CAPACITY);
                status = ORVANE_OK;
                break;
            }
        }
    }
    delete[] list;
    return status;
}
