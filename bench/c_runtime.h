// The C runtime that a host of this target links, as a peer: glibc on Linux; on Windows the
// functions of msvcrt.dll itself, since mingw's headers put their own printf and strtod in
// their place (under Wine, msvcrt.dll is Wine's).
#ifndef ORVANE_BENCH_C_RUNTIME_H
#define ORVANE_BENCH_C_RUNTIME_H

#include <cstddef>

namespace bench {

struct CRuntimeFunctions {
    int (*snprintf)(char* buffer, size_t size, const char* format, ...);
    double (*strtod)(const char* text, char** end);
    long (*strtol)(const char* text, char** end, int base);
    int (*sscanf)(const char* input, const char* format, ...);
    const char* name; // for the report, with its version
};

// Loaded on first use; a runtime that lacks one of the functions ends the program with a
// message.
const CRuntimeFunctions& CRuntime();

// The target the host was built for, for the report.
const char* TargetName();

} // namespace bench

#endif
