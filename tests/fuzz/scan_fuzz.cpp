// lsscanf with any input and format. The data is the input text, a zero byte, then the format.
// The target parses each directive with the engine's grammar to give every storing directive a
// destination of exactly the size the contract asks for (a 32-bit integer, a float or, with
// 'l', a double; width + 1 bytes for 's' and '[', 65536 without a width; width bytes for 'c',
// 1 without), each in a block of its own followed by guard bytes. Besides never crashing:
//  - the result is -1 or a count no larger than the number of destinations;
//  - no destination is written beyond its size;
//  - only the fields counted, and the one field that ended the call, write anything: every
//    later destination stays as it was, and so does a number that was not counted;
//  - every counted 's' and '[' field is terminated within its destination;
//  - the input is only read.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/fuzz_input.h"
#include "text/directive_grammar.h"
#include "text/ltext.h"

namespace {

constexpr size_t kMaxDestinations = 12;

struct Destination {
    Destination(char conversion, size_t size) : conversion(conversion), size(size) {
        block.assign(size + 16, kGuard);
    }
    bool Untouched() const {
        for (unsigned char b : block)
            if (b != kGuard)
                return false;
        return true;
    }
    bool IsText() const { return conversion == 's' || conversion == '['; }
    bool IsNumber() const { return !IsText() && conversion != 'c'; }

    char conversion;
    size_t size;
    std::vector<unsigned char> block;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The input, then the format after its NUL.
    const LeadingText leadingInput = TakeLeadingText(data, size);
    const std::unique_ptr<char[]>& input = leadingInput.text;
    const size_t inputLength = leadingInput.length;
    const std::string inputCopy(input.get(), inputLength);
    LeadingText leadingFormat =
        TakeLeadingText(leadingInput.AfterNul(), leadingInput.AfterNulSize());
    std::unique_ptr<char[]>& format = leadingFormat.text;

    std::vector<Destination> destinations;
    const char* f = format.get();
    while (*f != '\0') {
        const char* const start = f;
        if (*f++ != '%')
            continue;
        ScanDirective d;
        f = ParseScanDirective(f, d);
        // The width as the engine reads it, in 32 bits that wrap.
        if (d.width < 0 || d.width > 100000) // far beyond any field worth its memory
            return 0;
        const ScanField field = ScanFieldOf(d.conversion);
        if (field == ScanField::kNotAConversion)
            break; // the call ends here
        if (d.conversion == '[') {
            ScanSetMembers set;
            if (!FindScanSetMembers(f, set))
                break; // an unclosed set ends the call
            f = set.end;
        }
        ++f;
        if (field == ScanField::kPercent || d.suppress)
            continue;
        if (destinations.size() == kMaxDestinations) {
            // The format ends before the directive that would need one more.
            format[static_cast<size_t>(start - format.get())] = '\0';
            break;
        }
        const size_t width = static_cast<size_t>(d.width);
        size_t room;
        switch (field) {
        case ScanField::kText:
            room = width != 0 ? width + 1 : kTextDefaultWidth + 1;
            break;
        case ScanField::kChars:
            room = width != 0 ? width : 1;
            break;
        case ScanField::kInteger:
            room = sizeof(int32_t);
            break;
        default:
            room = d.longSize ? sizeof(double) : sizeof(float);
            break;
        }
        destinations.emplace_back(d.conversion, room);
    }

    void* d[kMaxDestinations + 4] = {};
    for (size_t i = 0; i < destinations.size(); ++i)
        d[i] = destinations[i].block.data();
    const int32_t result =
        lsscanf(input.get(), format.get(), d[0], d[1], d[2], d[3], d[4], d[5], d[6], d[7], d[8],
                d[9], d[10], d[11], d[12], d[13], d[14], d[15]);

    FUZZ_CHECK(result >= -1 && result <= static_cast<int32_t>(destinations.size()));
    FUZZ_CHECK(std::string(input.get(), inputLength + 1) == inputCopy + '\0');
    for (size_t i = 0; i < destinations.size(); ++i) {
        const Destination& dest = destinations[i];
        for (size_t k = dest.size; k < dest.block.size(); ++k)
            FUZZ_CHECK(dest.block[k] == kGuard);
        const int64_t index = static_cast<int64_t>(i);
        if (index > result || (index == result && dest.IsNumber()))
            FUZZ_CHECK(dest.Untouched());
        if (index < result && dest.IsText())
            FUZZ_CHECK(std::memchr(dest.block.data(), '\0', dest.size) != nullptr);
    }
    return 0;
}
