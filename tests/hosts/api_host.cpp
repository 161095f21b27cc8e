// A host that calls every export of the DLL once with real arguments and checks the results; the
// exit code is the number of failed checks. It is built twice, without a C runtime: for the
// platform's own ABI (clang for the MSVC target, lld-link) and with mingw g++, each against its
// import library of the DLL and with the library's headers as they are. Its name is mireth.exe
// and it exports GszDefProfileDir, as the DLL requires.
#include <stdarg.h>

#include "device_info/device_info.h"
#include "module/orvane_api.h"
#include "text/ltext.h"

// Each build of the host has a shared data folder of its own, so that both may run at once.
#if defined(_MSC_VER)
ORVANE_DEFINE_PROFILE_DIR("\\OrvaneMsvcHost\\");
#else
ORVANE_DEFINE_PROFILE_DIR("\\OrvaneGnuHost\\");
#endif

extern "C" {

// Floating-point code refers to this marker of the C runtime.
int _fltused = 0; // NOLINT(readability-identifier-naming)

__declspec(dllimport) void __stdcall ExitProcess(unsigned code);
__declspec(dllimport) int __stdcall CreateDirectoryA(const char* path, void* security);
__declspec(dllimport) int __stdcall DeleteFileA(const char* path);
__declspec(dllimport) int __stdcall RemoveDirectoryA(const char* path);
__declspec(dllimport) long __stdcall SHGetFolderPathA(void* window, int folder, void* token,
                                                      unsigned long flags, char* path);
}

namespace {

int failures = 0;

bool Same(const char* a, const char* b) {
    while (*a != '\0' && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

void Check(bool ok) {
    if (!ok)
        ++failures;
}

// Appends text at the end of the zero-terminated text in dest.
void Append(char* dest, const char* text) {
    while (*dest != '\0')
        ++dest;
    while ((*dest++ = *text++) != '\0') {
    }
}

int32_t FormatList(char* buffer, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int32_t n = lvsprintf(buffer, format, args);
    va_end(args);
    return n;
}

int32_t ScanList(const char* input, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int32_t n = lvsscanf(input, format, args);
    va_end(args);
    return n;
}

// Large buffers live here rather than on the stack: without a C runtime there is no stack probe.
char folder[300];
char file[300];
char text[1024];
char found[300];
char listing[4][300];

void TextFunctions() {
    Check(latof("  -2.5e1", 0) == -25.0);
    Check(latof("0.125", 1) == 0.125);
    Check(latoi(" 42x") == 42);
    Check(latol("-7") == -7);

    char word[] = "MiXeD 1";
    Check(Same(lstrlower(word), "mixed 1"));
    char cut[8];
    Check(lstrncpyt(cut, "abcdef", 3) == cut && Same(cut, "abc"));

    Check(lsprintf(text, "%d|%s|%.2f|%x", -42, "ab", 2.5, 255u) == 14 &&
          Same(text, "-42|ab|2.50|ff"));
    Check(FormatList(text, "%5s%c", "xy", '!') == 6 && Same(text, "   xy!"));

    int32_t i = 0;
    float f = 0.0f;
    char s[16];
    Check(lsscanf("12 ab 0.5", "%d %s %f", &i, s, &f) == 3 && i == 12 && Same(s, "ab") &&
          f == 0.5f);
    double d = 0.0;
    Check(ScanList("x=-3.25", "x=%lf", &d) == 1 && d == -3.25);
}

void DeviceFunctions() {
    // The shared data folder of this host, made here so that the lookup finds a file in it.
    Check(SHGetFolderPathA(nullptr, 0x8023, nullptr, 0, folder) == 0);
    Append(folder, GszDefProfileDir);
    CreateDirectoryA(folder, nullptr);
    Append(folder, "Orvane\\");
    CreateDirectoryA(folder, nullptr);
    file[0] = '\0';
    Append(file, folder);
    Append(file, "NRX7070 QX host.ini");
    DeleteFileA(file);

    Check(OrvaneSetValue(file, "DeviceInfo", "DeviceName", "Host Meter") == 0);
    OrvaneSetValue(file, "DeviceInfo", "DeviceID", "4711");
    OrvaneSetValue(file, "DeviceInfo", "Type", "3");
    OrvaneSetValue(file, "DeviceInfo", "NumIRanges", "2");
    OrvaneSetValue(file, "DeviceInfo", "MaxCurrent", "1.5");
    OrvaneSetValue(file, "DeviceInfo", "MaxVoltage", "-20");
    OrvaneSetValue(file, "IRange1", "RangeMaxFreq", "1000.25");
    OrvaneSetValue(file, "DeviceStrings", "HelloStringCount", "2");
    OrvaneSetValue(file, "DeviceStrings", "HelloString0", "first");
    OrvaneSetValue(file, "DeviceStrings", "HelloString1", "second");

    char name[128];
    Check(OrvaneDeviceName(file, name) == 0 && Same(name, "Host Meter"));
    int32_t n = 0;
    Check(OrvaneType(file, &n) == 0 && n == 3);
    Check(OrvaneNumberIRanges(file, &n) == 0 && n == 2);
    float v = 0.0f;
    Check(OrvaneMaxCurrent(file, &v) == 0 && v == 1.5f);
    Check(OrvaneMaxVoltage(file, &v) == 0 && v == -20.0f);
    Check(OrvaneMaxFreq(file, 1, &v) == 0 && v == 1000.25f);
    Check(OrvaneMessage(file, "Hello", text) == 0 && Same(text, "first\nsecond"));
    Check(OrvaneValue(file, "DeviceInfo", "Missing", "fallback", text) == 0 &&
          Same(text, "fallback"));
    Check(OrvaneNumericValue(file, "DeviceInfo", "Missing", "0.75", &v) == 0 && v == 0.75f);

    char* list = listing[0];
    int32_t count = 4;
    Check(ReadOrvaneDirectory("", "NRX7070 QX host*", &list, 300, &count) == 0 && count == 1 &&
          Same(listing[0], file));
    Check(OrvanePath(4711, found) == 0 && Same(found, file));
    Check(OrvanePath(4712, found) == ORVANE_NOT_FOUND);

    DeleteFileA(file);
    RemoveDirectoryA(folder);
}

} // namespace

// The entry point the link names (no C runtime calls main).
extern "C" void __stdcall host_main() { // NOLINT(readability-identifier-naming)
    TextFunctions();
    DeviceFunctions();
    ExitProcess(static_cast<unsigned>(failures));
}
