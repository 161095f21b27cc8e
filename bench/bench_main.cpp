// The benchmark host: like every host, it provides the profile directory text. On Windows it is
// mireth.exe, which the DLL imports the text from.
#include "bench/harness.h"
#include "module/orvane_api.h"

ORVANE_DEFINE_PROFILE_DIR("\\BenchHost\\");

int main(int argc, char** argv) {
    return bench::Main(argc, argv);
}
