// How the fuzz targets take their texts out of an input: the bytes up to the first NUL.
#ifndef ORVANE_FUZZ_INPUT_H
#define ORVANE_FUZZ_INPUT_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

// A text taken from the front of an input, and the bytes that follow it.
struct LeadingText {
    std::unique_ptr<char[]> text; // terminated, in a block of exactly its size
    size_t length;
    const uint8_t* rest; // at the NUL that ended the text, or at the end of the input
    size_t restSize;

    // The bytes after the text's NUL (none when the input ended the text).
    const uint8_t* AfterNul() const { return rest + (restSize > 0 ? 1 : 0); }
    size_t AfterNulSize() const { return restSize > 0 ? restSize - 1 : 0; }
};

// The bytes of data up to its first NUL (or all of them), copied into a block of their own
// size plus the terminator, so that a read past the text is caught.
inline LeadingText TakeLeadingText(const uint8_t* data, size_t size) {
    const uint8_t* nul = static_cast<const uint8_t*>(std::memchr(data, 0, size));
    const size_t length = nul ? static_cast<size_t>(nul - data) : size;
    std::unique_ptr<char[]> text(new char[length + 1]);
    std::memcpy(text.get(), data, length);
    text[length] = '\0';
    return {std::move(text), length, data + length, size - length};
}

#endif
