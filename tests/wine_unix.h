// Under Wine, the Unix side of the machine the tests run on: the Unix path of a Windows path,
// and Unix programs started from a test. Windows has neither; the helpers then give nothing.
#ifndef ORVANE_TESTS_WINE_UNIX_H
#define ORVANE_TESTS_WINE_UNIX_H

#if defined(_WIN32)

#include <windows.h>

#include <filesystem>
#include <string>

// The Unix path of a file or folder under Wine, or the empty text elsewhere.
inline std::string WineUnixPath(const std::filesystem::path& path) {
    using ToUnix = char*(__cdecl*)(const wchar_t*);
    const auto toUnix = reinterpret_cast<ToUnix>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    char* unix = toUnix != nullptr ? toUnix(path.wstring().c_str()) : nullptr;
    const std::string found = unix != nullptr ? unix : "";
    if (unix != nullptr)
        HeapFree(GetProcessHeap(), 0, unix);
    return found;
}

// Starts a Unix program under Wine, which runs one given by its Unix path (though without a
// reliable exit code or end): whether it started.
inline bool StartUnixProgram(const std::string& command) {
    std::string line = command;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &info))
        return false;
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return true;
}

#endif

#endif
