// latof, latoi, latol, lstrlower and lstrncpyt on any text. The text sits in a heap block of
// exactly its size, so reading past its terminator is caught. Besides never crashing:
//  - latoi is latol under another name;
//  - a leading space or tab never changes a result;
//  - a '-' put before a text that starts with no blank and no '-' negates the result
//    (wrapping for the integers, flipping the sign bit for latof);
//  - lstrlower changes exactly the bytes 'A' to 'Z' before the terminator;
//  - lstrncpyt writes at most n characters and the terminator, nothing beyond n + 1 bytes.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "tests/fuzz/fuzz_check.h"
#include "text/ltext.h"

namespace {

// A zero-terminated copy in a block of its own size; a zero byte in the data ends the text.
std::unique_ptr<char[]> Text(const uint8_t* data, size_t size, const char* prefix = "") {
    const size_t p = std::strlen(prefix);
    std::unique_ptr<char[]> text(new char[p + size + 1]);
    std::memcpy(text.get(), prefix, p);
    std::memcpy(text.get() + p, data, size);
    text[p + size] = '\0';
    return text;
}

void CheckCopy(const char* source, int32_t n) {
    const size_t length = std::strlen(source);
    const size_t room = static_cast<size_t>(n) + 1;
    std::vector<unsigned char> block(room + 16, kGuard);
    char* dest = reinterpret_cast<char*>(block.data());
    FUZZ_CHECK(lstrncpyt(dest, source, n) == dest);
    const size_t copied = length < static_cast<size_t>(n) ? length : static_cast<size_t>(n);
    FUZZ_CHECK(std::memcmp(dest, source, copied) == 0 && dest[copied] == '\0');
    for (size_t i = copied + 1; i < block.size(); ++i)
        FUZZ_CHECK(block[i] == kGuard);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto text = Text(data, size);
    const char* t = text.get();

    const double forced = latof(t, 1);
    const double local = latof(t, 0);
    const int32_t l = latol(t);
    FUZZ_CHECK(latoi(t) == l);

    for (const char* blank : {" ", "\t"}) {
        auto padded = Text(data, size, blank);
        FUZZ_CHECK(Bits(latof(padded.get(), 1)) == Bits(forced));
        FUZZ_CHECK(Bits(latof(padded.get(), 0)) == Bits(local));
        FUZZ_CHECK(latol(padded.get()) == l);
    }

    if (t[0] != ' ' && t[0] != '\t' && t[0] != '-') {
        auto negated = Text(data, size, "-");
        FUZZ_CHECK(Bits(latof(negated.get(), 1)) == (Bits(forced) ^ 0x8000000000000000u));
        FUZZ_CHECK(latol(negated.get()) == static_cast<int32_t>(0u - static_cast<uint32_t>(l)));
    }

    auto lowered = Text(data, size);
    FUZZ_CHECK(lstrlower(lowered.get()) == lowered.get());
    for (size_t i = 0; t[i] != '\0'; ++i) {
        const unsigned char c = static_cast<unsigned char>(t[i]);
        const unsigned char want = c >= 'A' && c <= 'Z' ? c + 0x20 : c;
        FUZZ_CHECK(static_cast<unsigned char>(lowered[i]) == want);
    }
    const size_t end = std::strlen(t);
    FUZZ_CHECK(std::memcmp(lowered.get() + end, t + end, size + 1 - end) == 0);

    // The first byte, when there is one, chooses n; the rest is the source.
    if (size > 0) {
        auto source = Text(data + 1, size - 1);
        CheckCopy(source.get(), data[0] % 64);
        CheckCopy(source.get(), static_cast<int32_t>(std::strlen(source.get())));
    }
    return 0;
}
