// Every query of one device-information file, on any file bytes. The last bytes of the data
// choose the range number and the names asked for; the rest is the file. Besides never
// crashing and every status being 0:
//  - no query writes beyond what its buffer holds by the contract (128 bytes for the name,
//    256 for a value, count * 256 for a message);
//  - a joined message has exactly count - 1 line feeds, count being the file's count bounded
//    to ORVANE_MESSAGE_MAX_LINES, and is empty for a name that is too long; its lines, found in
//    one pass, are those that a read of each line's key gives;
//  - every number stored is finite;
//  - the lists of section and key names (a null section or key) stay within the capacity,
//    their result counting the bytes before the terminator;
//  - the lookup by identifier finds the file by the "DeviceID" it holds, and by no other;
//  - reading leaves the file as it was.
#include <fuzzer/FuzzedDataProvider.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "device_info/device_info.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/fuzz_folder.h"
#include "tests/support.h"
#include "platform/platform.h"

namespace {

const std::string kMessages[] = {"Hello",
                                 "Msg",
                                 "",
                                 "x",
                                 std::string(ORVANE_MESSAGE_NAME_MAX, 'M'),
                                 std::string(ORVANE_MESSAGE_NAME_MAX + 1, 'M')};
const char* const kSections[] = {"DeviceInfo", "DeviceStrings", "IRange1",
                                 "",           " deviceinfo ",  "\xC4"};
const char* const kKeys[] = {"DeviceName", "MaxCurrent", "Type", "HelloString0", "", "K"};
const std::string kDefaults[] = {"", "7.5", "abc", "\"q\"", "1e39", std::string(300, 'd')};

template <typename T, size_t kN> const T& Pick(FuzzedDataProvider& fdp, const T (&list)[kN]) {
    return list[fdp.ConsumeIntegralInRange<size_t>(0, kN - 1)];
}

// The file lies in the shared data folder, under the application-data folder that the
// platform layer takes from PROGRAMDATA, so that the lookup by identifier reads it too.
struct SharedFolder {
    SharedFolder() {
        setenv("PROGRAMDATA", folder.Path().string().c_str(), 1);
        std::filesystem::create_directories(folder.Path() / "OrvaneFuzzHost" / "Orvane");
        path = folder.File("OrvaneFuzzHost/Orvane/NRX7070 QX fuzz.ini");
        listed = folder.Path().string() + "\\OrvaneFuzzHost\\Orvane\\NRX7070 QX fuzz.ini";
    }
    FuzzFolder folder;
    std::string path;
    std::string listed; // as the library composes it
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SharedFolder shared;
    const std::string& path = shared.path;

    FuzzedDataProvider fdp(data, size);
    const int32_t range = fdp.ConsumeIntegral<int32_t>();
    const std::string& message = Pick(fdp, kMessages);
    const char* section = Pick(fdp, kSections);
    const char* key = Pick(fdp, kKeys);
    const std::string& fallback = Pick(fdp, kDefaults);
    const DWORD capacity = fdp.ConsumeIntegralInRange<DWORD>(1, 300);
    const std::string bytes = fdp.ConsumeRemainingBytesAsString();
    FuzzFolder::Write(path, bytes);
    const char* p = path.c_str();

    // The checks of every query; the message's room, count * 256 bytes, follows from the file.
    int32_t count = 0;
    if (message.size() <= ORVANE_MESSAGE_NAME_MAX) {
        const std::string countKey = message + "StringCount";
        count =
            static_cast<int32_t>(GetPrivateProfileIntA("DeviceStrings", countKey.c_str(), 0, p));
        count = std::min(std::max(count, 0), ORVANE_MESSAGE_MAX_LINES);
    }
    const size_t room = std::max<size_t>(static_cast<size_t>(count) * 256, 1);
    const char* const text = fallback.c_str();
    const QueryArguments arguments{range, section, key, text, key, text, message.c_str(), room};
    const QueryAnswers answers = QueryEverything(p, arguments, FuzzCheck);
    float x = 0;
    FUZZ_CHECK(OrvaneMaxFreq(p, 1, &x) == 0);
    FUZZ_CHECK(std::isfinite(x));
    {
        const size_t length = answers.message.size();
        const auto breaks = std::count(answers.message.begin(), answers.message.end(), '\n');
        FUZZ_CHECK(count == 0 ? length == 0 : breaks == count - 1);
        std::string joined;
        for (int32_t i = 0; i < count; ++i) {
            char line[256];
            const std::string lineKey = message + "String" + std::to_string(i);
            GetPrivateProfileStringA("DeviceStrings", lineKey.c_str(), "", line, sizeof line, p);
            joined += (i > 0 ? "\n" : "") + std::string(line);
        }
        FUZZ_CHECK(answers.message == joined);
    }
    for (const char* listed : {static_cast<const char*>(nullptr), section}) {
        Guarded list(capacity);
        const DWORD length =
            GetPrivateProfileStringA(listed, nullptr, fallback.c_str(), list.Data(), capacity, p);
        FUZZ_CHECK(list.WithinContract());
        FUZZ_CHECK(length < capacity && list.Data()[length] == '\0');
    }
    {
        // The lookup finds the file by the identifier it reads, and by no other.
        const int32_t id =
            static_cast<int32_t>(GetPrivateProfileIntA("DeviceInfo", "DeviceID", -1, p));
        Guarded found(261);
        FUZZ_CHECK(OrvanePath(id, found.Data()) == ORVANE_OK);
        FUZZ_CHECK(found.WithinContract());
        FUZZ_CHECK(found.Text() == shared.listed);
        Guarded other(261);
        FUZZ_CHECK(OrvanePath(id ^ 1, other.Data()) == ORVANE_NOT_FOUND);
        FUZZ_CHECK(other.UntouchedFrom(0));
    }
    FUZZ_CHECK(FuzzFolder::Read(path) == bytes);
    return 0;
}
