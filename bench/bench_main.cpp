// The benchmark host: like every host, it provides the profile directory text. On Windows it is
// mireth.exe, which the DLL imports the text from.
#include "bench/harness.h"

extern "C" {
#if defined(_WIN32)
__declspec(dllexport)
#else
__attribute__((visibility("default")))
#endif
    char GszDefProfileDir[] = "\\BenchHost\\";
}

int main(int argc, char** argv) {
    return bench::Main(argc, argv);
}
