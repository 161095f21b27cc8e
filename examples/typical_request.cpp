// A minimal host: shows the name and maximum current of a device-information file.
#include <cstdio>

#include "device_info.h"

extern "C" {
__attribute__((visibility("default"))) char GszDefProfileDir[] = "\\ExampleHost\\";
}

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: typical_request FILE\n");
        return 2;
    }
    char name[128];
    float current = 0.0f;
    OrvaneDeviceName(argv[1], name);
    OrvaneMaxCurrent(argv[1], &current);
    std::printf("%s: maximum current %g A\n", name, static_cast<double>(current));
    return 0;
}
