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
int _fltused = 0;

__declspec(dllimport) void __stdcall ExitProcess(unsigned code);
__declspec(dllimport) int __stdcall CreateDirectoryA(const char* path, void* security);
__declspec(dllimport) int __stdcall DeleteFileA(const char* path);
__declspec(dllimport) int __stdcall RemoveDirectoryA(const char* path);
__declspec(dllimport) long __stdcall SHGetFolderPathA(void* window, int folder, void* token,
                                                      unsigned long flags, char* path);
}

namespace {

int failures = 0;

bool same(const char* a, const char* b) {
    while (*a != '\0' && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

void check(bool ok) {
    if (!ok)
        ++failures;
}

// Appends text at the end of the zero-terminated text in dest.
void append(char* dest, const char* text) {
    while (*dest != '\0')
        ++dest;
    while ((*dest++ = *text++) != '\0') {
    }
}

int32_t format_list(char* buffer, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int32_t n = lvsprintf(buffer, format, args);
    va_end(args);
    return n;
}

int32_t scan_list(const char* input, const char* format, ...) {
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

void text_functions() {
    check(latof("  -2.5e1", 0) == -25.0);
    check(latof("0.125", 1) == 0.125);
    check(latoi(" 42x") == 42);
    check(latol("-7") == -7);

    char word[] = "MiXeD 1";
    check(same(lstrlower(word), "mixed 1"));
    char cut[8];
    check(lstrncpyt(cut, "abcdef", 3) == cut && same(cut, "abc"));

    check(lsprintf(text, "%d|%s|%.2f|%x", -42, "ab", 2.5, 255u) == 14 &&
          same(text, "-42|ab|2.50|ff"));
    check(format_list(text, "%5s%c", "xy", '!') == 6 && same(text, "   xy!"));

    int32_t i = 0;
    float f = 0.0f;
    char s[16];
    check(lsscanf("12 ab 0.5", "%d %s %f", &i, s, &f) == 3 && i == 12 && same(s, "ab") &&
          f == 0.5f);
    double d = 0.0;
    check(scan_list("x=-3.25", "x=%lf", &d) == 1 && d == -3.25);
}

void device_functions() {
    // The shared data folder of this host, made here so that the lookup finds a file in it.
    check(SHGetFolderPathA(nullptr, 0x8023, nullptr, 0, folder) == 0);
    append(folder, GszDefProfileDir);
    CreateDirectoryA(folder, nullptr);
    append(folder, "Orvane\\");
    CreateDirectoryA(folder, nullptr);
    file[0] = '\0';
    append(file, folder);
    append(file, "NRX7070 QX host.ini");
    DeleteFileA(file);

    check(OrvaneSetValue(file, "DeviceInfo", "DeviceName", "Host Meter") == 0);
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
    check(OrvaneDeviceName(file, name) == 0 && same(name, "Host Meter"));
    int32_t n = 0;
    check(OrvaneType(file, &n) == 0 && n == 3);
    check(OrvaneNumberIRanges(file, &n) == 0 && n == 2);
    float v = 0.0f;
    check(OrvaneMaxCurrent(file, &v) == 0 && v == 1.5f);
    check(OrvaneMaxVoltage(file, &v) == 0 && v == -20.0f);
    check(OrvaneMaxFreq(file, 1, &v) == 0 && v == 1000.25f);
    check(OrvaneMessage(file, "Hello", text) == 0 && same(text, "first\nsecond"));
    check(OrvaneValue(file, "DeviceInfo", "Missing", "fallback", text) == 0 &&
          same(text, "fallback"));
    check(OrvaneNumericValue(file, "DeviceInfo", "Missing", "0.75", &v) == 0 && v == 0.75f);

    char* list = listing[0];
    int32_t count = 4;
    check(ReadOrvaneDirectory("", "NRX7070 QX host*", &list, 300, &count) == 0 && count == 1 &&
          same(listing[0], file));
    check(OrvanePath(4711, found) == 0 && same(found, file));
    check(OrvanePath(4712, found) == ORVANE_NOT_FOUND);

    DeleteFileA(file);
    RemoveDirectoryA(folder);
}

} // namespace

extern "C" void __stdcall host_main() {
    text_functions();
    device_functions();
    ExitProcess(static_cast<unsigned>(failures));
}
