// A host that does not export GszDefProfileDir, named mireth.exe like a real one: the DLL's
// import of that text cannot be resolved, and the platform's loader says so when it loads it.
#include <windows.h>

int main() {
    HMODULE library = LoadLibraryA("orvane.dll");
    return library != nullptr ? 0 : 1;
}
