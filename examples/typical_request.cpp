// A minimal host making the typical request: the maximum current of the device whose
// identifier is 12 (or the one given), found in the shared data folder.
#include <cstdio>
#include <cstdlib>

#include "device_info/device_info.h"
#include "module/orvane_api.h"

// The host's profile directory: the shared data folder is the common application-data folder,
// this text, then "Orvane\".
ORVANE_DEFINE_PROFILE_DIR("\\Mireth\\");

int main(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "usage: typical_request [ID]\n");
        return 2;
    }
    const int32_t id = argc == 2 ? static_cast<int32_t>(std::atoi(argv[1])) : 12;
    char path[261];
    const OrvaneStatus status = OrvanePath(id, path);
    if (status != ORVANE_OK) {
        std::fprintf(stderr, "no device %d (status %lu)\n", static_cast<int>(id),
                     static_cast<unsigned long>(status));
        return 1;
    }
    char name[128];
    float current = 0.0f;
    OrvaneDeviceName(path, name);
    OrvaneMaxCurrent(path, &current);
    std::printf("%s: maximum current %g\n", name, static_cast<double>(current));
    return 0;
}
