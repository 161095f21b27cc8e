// Random sequences of writes on random files. The last bytes of the data choose the file's
// length, the number of writes and each write's kind and names; the first bytes are the file
// and the texts of random names. After every write:
//  - a section, key or value with a line break is refused and the file is untouched, and so
//    is a write without a section;
//  - a write to a folder that does not exist creates nothing;
//  - the folder holds the file and nothing else (no temporary or lock file is left);
//  - a stored value changes bytes of one line only (or adds a line or a section): no line end
//    of the old file goes, and at most three lines come;
//  - a deleted key or section takes away one stretch of the file and leaves every other byte;
//  - reading the key back gives the value as a reader sees it, and keys of other names read as
//    before (unless the key's own text opens a section, as a key starting with '[' can; a key
//    with '=' in it stores the key named by the text before the '=', and a byte order mark
//    that begins a key at the top of the file is skipped by the reader).
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/fuzz_folder.h"
#include "platform/platform.h"

namespace {

const char* const kSectionWords[] = {"DeviceInfo", "deviceinfo", " DeviceInfo\t", "IRange1",
                                     "",           "S",          "[S]",           "\xC4"};
const char* const kKeyWords[] = {"DeviceName", "devicename", " Type ", "K",
                                 "",           "A=b",        "[S]",    "\xE4"};
const std::string kValueWords[] = {"1",          "",     "  lead and trail  ",  "\"quoted\"",
                                   "'half",      "same", std::string(300, 'v'), "a\rb",
                                   "line\nfeed", "x\x1a"};

// The probe keys whose values must survive writes of other keys.
const char* const kProbeSections[] = {"DeviceInfo", "", "IRange1", "S"};
const char* const kProbeKeys[] = {"DeviceName", "Type", "K", "A"};

bool IsBlank(unsigned char c) {
    return c == ' ' || c == '\t' || c == 0x0B || c == 0x0C || c == 0x1A;
}

std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && IsBlank(static_cast<unsigned char>(s[b])))
        ++b;
    while (e > b && IsBlank(static_cast<unsigned char>(s[e - 1])))
        --e;
    return s.substr(b, e - b);
}

// Names compare case-insensitively for A to Z only.
bool SameName(const std::string& a, const std::string& b) {
    const std::string x = Trim(a), y = Trim(b);
    if (x.size() != y.size())
        return false;
    for (size_t i = 0; i < x.size(); ++i) {
        unsigned char p = static_cast<unsigned char>(x[i]), q = static_cast<unsigned char>(y[i]);
        if (p >= 'a' && p <= 'z')
            p -= 0x20;
        if (q >= 'a' && q <= 'z')
            q -= 0x20;
        if (p != q)
            return false;
    }
    return true;
}

// What a reader gives for a stored value: blanks trimmed, then one pair of quotes removed.
std::string AsRead(const std::string& value) {
    std::string v = Trim(value);
    if (v.size() >= 2 && (v[0] == '"' || v[0] == '\'') && v.back() == v[0])
        v = v.substr(1, v.size() - 2);
    return v;
}

bool HasBreak(const char* text) {
    return text != nullptr && (std::strchr(text, '\r') != nullptr || std::strchr(text, '\n'));
}

size_t LineEndBytes(const std::string& s, size_t begin, size_t end) {
    size_t n = 0;
    for (size_t i = begin; i < end; ++i)
        n += s[i] == '\r' || s[i] == '\n';
    return n;
}

std::string ReadValue(const std::string& path, const char* section, const char* key) {
    static char buffer[1 << 16];
    GetPrivateProfileStringA(section, key, "\x01<absent>", buffer, sizeof buffer, path.c_str());
    return buffer;
}

std::vector<std::string> Probe(const std::string& path) {
    std::vector<std::string> values;
    for (const char* s : kProbeSections)
        for (const char* k : kProbeKeys)
            values.push_back(ReadValue(path, s, k));
    return values;
}

std::vector<std::string> Listing(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

std::string Shown(const char* text) {
    if (text == nullptr)
        return "NULL";
    std::string out = "\"";
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; ++c) {
        if (*c >= 0x20 && *c < 0x7F && *c != '\\') {
            out += static_cast<char>(*c);
        } else {
            static const char kHex[] = "0123456789abcdef";
            out += "\\x";
            out += kHex[*c >> 4];
            out += kHex[*c & 15];
        }
    }
    return out + "\"";
}

struct File {
    bool exists;
    std::string bytes;
};

File Load(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        return {false, ""};
    return {true, FuzzFolder::Read(path)};
}

// The text as the library sees it: up to its first zero byte.
std::string AsText(const std::string& bytes) {
    return bytes.substr(0, bytes.find('\0'));
}

std::string Name(FuzzedDataProvider& fdp, const char* const* words, size_t count) {
    const size_t pick = fdp.ConsumeIntegralInRange<size_t>(0, count + 3);
    return pick < count ? words[pick] : AsText(fdp.ConsumeRandomLengthString(40));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzFolder folder;
    static const std::string kPath = folder.File("device.ini");
    static const std::string kMissing = folder.File("missing/device.ini");

    FuzzedDataProvider fdp(data, size);
    const size_t fileLength = fdp.ConsumeIntegralInRange<size_t>(0, 8192);
    const bool fileExists = fdp.ConsumeBool();
    const int writes = fdp.ConsumeIntegralInRange(1, 6);
    const std::string initial = fdp.ConsumeBytesAsString(fileLength);

    std::error_code ignored;
    std::filesystem::remove(kPath, ignored);
    if (fileExists)
        FuzzFolder::Write(kPath, initial);

    for (int w = 0; w < writes && fdp.remaining_bytes() > 0; ++w) {
        const int kind = fdp.ConsumeIntegralInRange(0, 7);
        const std::string section = Name(fdp, kSectionWords, std::size(kSectionWords));
        const std::string key = Name(fdp, kKeyWords, std::size(kKeyWords));
        const size_t pick = fdp.ConsumeIntegralInRange<size_t>(0, std::size(kValueWords) + 3);
        const std::string value = pick < std::size(kValueWords)
                                      ? kValueWords[pick]
                                      : AsText(fdp.ConsumeRandomLengthString(60));

        // Kinds 0 to 3 store a value, 4 deletes a key, 5 a section; 6 names no section; 7 writes
        // into a folder that does not exist.
        const char* s = kind == 6 ? nullptr : section.c_str();
        const char* k = kind == 5 ? nullptr : key.c_str();
        const char* v = kind == 4 || kind == 5 ? nullptr : value.c_str();
        const std::string& target = kind == 7 ? kMissing : kPath;

        const File before = Load(kPath);
        const std::vector<std::string> probes = Probe(kPath);
        const BOOL ok = WritePrivateProfileStringA(s, k, v, target.c_str());
        const File after = Load(kPath);
        // ORVANE_FUZZ_TRACE=1 shows every write when an input is replayed.
        if (std::getenv("ORVANE_FUZZ_TRACE") != nullptr)
            std::fprintf(stderr, "write %d: %s %s %s -> %d\nbefore %s\nafter  %s\n", kind,
                         Shown(s).c_str(), Shown(k).c_str(), Shown(v).c_str(), ok,
                         Shown(before.bytes.c_str()).c_str(), Shown(after.bytes.c_str()).c_str());

        FUZZ_CHECK(!std::filesystem::exists(folder.Path() / "missing"));
        const std::vector<std::string> names = Listing(folder.Path());
        FUZZ_CHECK(names.size() == (after.exists ? 1u : 0u));

        // A key whose line would read as another key or as a section header is refused too.
        const bool misreadKey =
            k != nullptr && v != nullptr &&
            (key.find('=') != std::string::npos ||
             (Trim(key).compare(0, 1, "[") == 0 &&
              (key.find(']') != std::string::npos || value.find(']') != std::string::npos)));
        const bool refused =
            HasBreak(s) || HasBreak(k) || HasBreak(v) || kind == 6 || kind == 7 || misreadKey;
        if (refused) {
            FUZZ_CHECK(ok == FALSE);
            FUZZ_CHECK(after.exists == before.exists && after.bytes == before.bytes);
            continue;
        }

        const std::string& o = before.bytes;
        const std::string& n = after.bytes;
        size_t p = 0;
        while (p < o.size() && p < n.size() && o[p] == n[p])
            ++p;
        size_t q = 0;
        while (q < o.size() - p && q < n.size() - p && o[o.size() - 1 - q] == n[n.size() - 1 - q])
            ++q;
        const size_t oldEnd = o.size() - q, newEnd = n.size() - q;

        const bool opensSection = Trim(key).compare(0, 1, "[") == 0;
        if (kind <= 3) {
            FUZZ_CHECK(ok != FALSE);
            FUZZ_CHECK(after.exists);
            FUZZ_CHECK(LineEndBytes(o, p, oldEnd) == 0);
            FUZZ_CHECK(LineEndBytes(n, p, newEnd) <= 6);
            // A key that begins with a byte order mark is not read back when it lands at the
            // top of the file, where the reader skips the mark.
            const bool plainKey = key.find('=') == std::string::npos && !Trim(key).empty() &&
                                  Trim(key).compare(0, 3, "\xEF\xBB\xBF") != 0;
            if (!opensSection && plainKey)
                FUZZ_CHECK(ReadValue(kPath, s, k) == AsRead(value));
        } else {
            // A deletion only takes bytes away, in one stretch.
            FUZZ_CHECK(after.exists == before.exists);
            FUZZ_CHECK(newEnd == p);
            if (kind == 4)
                FUZZ_CHECK(LineEndBytes(o, p, oldEnd) <= 2);
        }

        if (opensSection)
            continue;
        // A key with '=' in it is stored as the key named by what comes before it, and at the
        // top of the file a byte order mark that begins it is not part of it.
        std::string storedKey = Trim(key.substr(0, key.find('=')));
        if (storedKey.compare(0, 3, "\xEF\xBB\xBF") == 0)
            storedKey = storedKey.substr(3);
        const std::vector<std::string> now = Probe(kPath);
        size_t i = 0;
        for (const char* ps : kProbeSections)
            for (const char* pk : kProbeKeys) {
                const bool sameSection = SameName(ps, section);
                const bool touched = sameSection && (kind == 5 || SameName(pk, storedKey));
                if (!touched && now[i] != probes[i])
                    std::fprintf(stderr, "probe [%s] %s was %s, now %s\n", ps, pk,
                                 Shown(probes[i].c_str()).c_str(), Shown(now[i].c_str()).c_str());
                FUZZ_CHECK(touched || now[i] == probes[i]);
                ++i;
            }
    }
    return 0;
}
