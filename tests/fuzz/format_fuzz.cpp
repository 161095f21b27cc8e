// lsprintf with any format. The data is the format, a zero byte, then the bytes from which the
// arguments are taken in the order the directives read them. The target parses each directive
// with the engine's grammar to know which argument it takes and how long its field can be:
// widths and precisions are unbounded by design, so the buffer is sized from that bound (inputs
// whose bound passes 1 MiB are skipped) and filled with guard bytes. Besides never crashing:
//  - the call fails (-1) exactly when a directive ends in no conversion;
//  - otherwise it returns the length of the text, which ends within the bound;
//  - nothing is written after the terminator.
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/fuzz_input.h"
#include "text/directive_grammar.h"
#include "text/ltext.h"

namespace {

struct Arg {
    enum Kind { kInt, kDouble, kText } kind;
    int32_t i;
    double d;
    const char* s;
};

constexpr size_t kMaxArgs = 6;
constexpr int64_t kMaxBound = 1 << 20;

// Hands the collected arguments to lsprintf with their own types, one at a time.
template <typename... A>
int32_t Call(char* buffer, const char* format, const Arg* args, size_t n, A... taken) {
    if (n == 0)
        return lsprintf(buffer, format, taken...);
    if constexpr (sizeof...(A) < kMaxArgs) {
        switch (args->kind) {
        case Arg::kInt:
            return Call(buffer, format, args + 1, n - 1, taken..., args->i);
        case Arg::kDouble:
            return Call(buffer, format, args + 1, n - 1, taken..., args->d);
        case Arg::kText:
            return Call(buffer, format, args + 1, n - 1, taken..., args->s);
        }
    }
    std::abort();
}

class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}

    uint8_t Byte() { return p_ < end_ ? *p_++ : 0; }

    int32_t Int() {
        uint32_t v = 0;
        for (int k = 0; k < 4; ++k)
            v |= static_cast<uint32_t>(Byte()) << (8 * k);
        return static_cast<int32_t>(v);
    }

    double Double() {
        uint64_t v = 0;
        for (int k = 0; k < 8; ++k)
            v |= static_cast<uint64_t>(Byte()) << (8 * k);
        double d;
        std::memcpy(&d, &v, sizeof d);
        return d;
    }

    // A '*' value: mostly small, sometimes one of the extremes.
    int32_t Count() {
        static const int32_t kExtremes[8] = {INT32_MIN, INT32_MIN + 1, INT32_MAX, INT32_MAX - 1, -2,
                                             -1,        4000,          100000};
        const uint8_t b = Byte();
        return b >= 0xF8 ? kExtremes[b - 0xF8] : static_cast<int8_t>(b);
    }

    // A text of up to 254 bytes in a block of its own size, or (length byte 255) no text.
    const char* Text(std::vector<std::unique_ptr<char[]>>& keep) {
        const uint8_t length = Byte();
        if (length == 255)
            return nullptr;
        std::unique_ptr<char[]> text(new char[length + 1]);
        for (size_t k = 0; k < length; ++k)
            text[k] = static_cast<char>(Byte());
        text[length] = '\0';
        keep.push_back(std::move(text));
        return keep.back().get();
    }

private:
    const uint8_t* p_;
    const uint8_t* end_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The format, then the arguments' bytes from its NUL on.
    const LeadingText leading = TakeLeadingText(data, size);
    const std::unique_ptr<char[]>& format = leading.text;
    Bytes source(leading.rest, leading.restSize);

    std::vector<Arg> args;
    std::vector<std::unique_ptr<char[]>> texts;
    int64_t bound = 1; // the terminator
    bool fails = false;
    const unsigned char* f = reinterpret_cast<const unsigned char*>(format.get());
    while (*f != '\0') {
        if (*f++ != '%') {
            ++bound;
            continue;
        }
        FormatDirective d;
        f = ParseFormatDirective(f, d, [&] {
            const int32_t count = source.Count();
            args.push_back({Arg::kInt, count, 0, nullptr});
            return count;
        });
        int64_t textLength = 0;
        switch (FormatArgumentOf(d.conversion)) {
        case FormatArgument::kNotAConversion:
            fails = true;
            break;
        case FormatArgument::kNone:
            break;
        case FormatArgument::kInteger:
            args.push_back({Arg::kInt, source.Int(), 0, nullptr});
            break;
        case FormatArgument::kDouble:
            args.push_back({Arg::kDouble, 0, source.Double(), nullptr});
            break;
        case FormatArgument::kText: {
            const char* text = source.Text(texts);
            args.push_back({Arg::kText, 0, 0, text});
            textLength = text ? static_cast<int64_t>(std::strlen(text)) : 6; // "(null)"
            break;
        }
        }
        if (fails)
            break;
        ++f;
        bound += LongestField(d, textLength);
        if (args.size() > kMaxArgs || bound > kMaxBound)
            return 0;
    }

    if (args.size() > kMaxArgs)
        return 0;

    const size_t room = static_cast<size_t>(bound);
    std::vector<unsigned char> buffer(room + 64, kGuard);
    char* out = reinterpret_cast<char*>(buffer.data());
    const int32_t result = Call(out, format.get(), args.data(), args.size());

    const size_t length = strnlen(out, buffer.size());
    FUZZ_CHECK(length < room);
    FUZZ_CHECK(fails ? result == -1 : result == static_cast<int32_t>(length));
    for (size_t i = length + 1; i < buffer.size(); ++i)
        FUZZ_CHECK(buffer[i] == kGuard);
    return 0;
}
