// A host of the installed library: one call of each family, through the installed headers.
#include <cstdio>

#include "device_info/device_info.h"
#include "text/ltext.h"
#include "module/orvane_api.h"

ORVANE_DEFINE_PROFILE_DIR("\\Consumer\\");

int main(int argc, char** argv) {
    char name[128];
    const OrvaneStatus status = OrvaneDeviceName(argc > 1 ? argv[1] : "", name);
    char word[] = "HELLO";
    std::printf("%u %s %s %g\n", static_cast<unsigned>(status), name, lstrlower(word),
                latof("2.5", 1));
    return 0;
}
