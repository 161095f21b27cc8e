// The C runtime peers of this target.
#include "bench/c_runtime.h"

#include <cstdio>
#include <cstdlib>

#if defined(_WIN32)
#include <windows.h>
#else
#include <gnu/libc-version.h>
#endif

namespace bench {

#if defined(_WIN32)

namespace {

// The address of msvcrt.dll's function name, as a pointer of the caller's type.
template <typename Function> void Load(HMODULE msvcrt, const char* name, Function& function) {
    // Function is deduced from the field passed in, and nothing checks it against the export, so
    // the name and the field's signature must belong together.
    function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(msvcrt, name)));
    // Ending the program here means that callers of CRuntime never meet a null function pointer
    // and need no check.
    if (function == nullptr) {
        std::fprintf(stderr, "orvane_bench: msvcrt.dll has no %s\n", name);
        std::exit(1);
    }
}

// "msvcrt.dll", with Wine's version when Wine provides it.
const char* RuntimeName() {
    // Static because the returned pointer is kept in the function table; a longer version text is
    // cut to fit the 64 bytes.
    static char name[64] = "msvcrt.dll";
    using Version = const char* (*)();
    // Only Wine's ntdll.dll exports this function, so on Windows itself the pointer is null and
    // the plain name stays.
    const auto wineVersion = reinterpret_cast<Version>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version")));
    if (wineVersion != nullptr)
        std::snprintf(name, sizeof name, "msvcrt.dll of Wine %s", wineVersion());
    return name;
}

} // namespace

const CRuntimeFunctions& CRuntime() {
    static const CRuntimeFunctions kFunctions = [] {
        // The library is never freed, which keeps the loaded function pointers valid until the
        // program ends.
        const HMODULE msvcrt = LoadLibraryA("msvcrt.dll");
        if (msvcrt == nullptr) {
            std::fprintf(stderr, "orvane_bench: msvcrt.dll cannot be loaded\n");
            std::exit(1);
        }
        CRuntimeFunctions f{};
        Load(msvcrt, "_snprintf", f.snprintf);
        Load(msvcrt, "strtod", f.strtod);
        Load(msvcrt, "strtol", f.strtol);
        Load(msvcrt, "sscanf", f.sscanf);
        f.name = RuntimeName();
        return f;
    }();
    return kFunctions;
}

const char* TargetName() {
    return "i686 Windows DLL";
}

#else

const CRuntimeFunctions& CRuntime() {
    static const CRuntimeFunctions kFunctions = [] {
        static char name[32];
        std::snprintf(name, sizeof name, "glibc %s", gnu_get_libc_version());
        // The initializers are positional and must follow the field order of CRuntimeFunctions.
        // The name is static because the table keeps only its pointer.
        return CRuntimeFunctions{std::snprintf, std::strtod, std::strtol, std::sscanf, name};
    }();
    return kFunctions;
}

const char* TargetName() {
    return "x86-64 Linux";
}

#endif

} // namespace bench
