// The directive grammar as the tool and the fuzz targets use it: its conversions are exactly
// those the engines accept, and the longest field it gives for an output directive is reached
// by the extreme values and never passed.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "text/directive_grammar.h"
#include "text/ltext.h"

namespace {

TEST(DirectiveGrammar, OutputConversionsAreThoseTheEngineAccepts) {
    for (int c = 1; c < 256; ++c) {
        const char format[] = {'%', static_cast<char>(c), '\0'};
        SCOPED_TRACE(c);
        char out[64];
        int32_t result;
        switch (FormatArgumentOf(static_cast<char>(c))) {
        case FormatArgument::kDouble:
            result = lsprintf(out, format, 1.5);
            break;
        case FormatArgument::kText:
            result = lsprintf(out, format, "text");
            break;
        default: // an integer also serves the directives that take none
            result = lsprintf(out, format, 65);
            break;
        }
        EXPECT_EQ(result == -1,
                  FormatArgumentOf(static_cast<char>(c)) == FormatArgument::kNotAConversion);
    }
}

// A field that stores succeeds on the input "7 " (a scan set that meets the end of the input
// fails); '%' needs a '%' and stores nothing; any other character ends the call.
TEST(DirectiveGrammar, InputConversionsAreThoseTheEngineStores) {
    std::vector<char> destination(65536 + 8);
    for (int c = 1; c < 256; ++c) {
        std::string format = {'%', static_cast<char>(c)};
        if (c == '[')
            format += "7]";
        SCOPED_TRACE(c);
        const ScanField field = ScanFieldOf(static_cast<char>(c));
        const bool stores = field != ScanField::kNotAConversion && field != ScanField::kPercent;
        EXPECT_EQ(lsscanf("7 ", format.c_str(), destination.data()), stores ? 1 : 0);
    }
}

struct LongestCase {
    const char* format;
    std::vector<int32_t> stars;
    int64_t textLength; // of the 's' argument
    std::function<int32_t(char*)> call;
    bool reached; // the field is exactly as long as the bound
};

template <typename... Args> std::function<int32_t(char*)> Fmt(const char* format, Args... args) {
    return [=](char* buffer) { return lsprintf(buffer, format, args...); };
}

TEST(DirectiveGrammar, LongestFieldIsReachedAndNeverPassed) {
    const double inf = INFINITY;
    const LongestCase cases[] = {
        // the longest integer texts, and precisions and widths beyond them
        {"%#o", {}, 0, Fmt("%#o", -1), true},
        {"%d", {}, 0, Fmt("%d", INT_MIN), false},
        {"%+#x", {}, 0, Fmt("%+#x", -1), false},
        {"%.300d", {}, 0, Fmt("%.300d", -1), true},
        {"%-400u", {}, 0, Fmt("%-400u", 5), true},
        {"%0400d", {}, 0, Fmt("%0400d", -5), true},
        {"%05.300d", {}, 0, Fmt("%05.300d", 1), false}, // '0' ignores the given precision
        {"%*.*x", {INT_MIN, INT_MIN}, 0, Fmt("%*.*x", INT_MIN, INT_MIN, -1), false},
        {"%#.*o", {-1}, 0, Fmt("%#.*o", -1, -1), true},
        // 'c', 's' and '%'
        {"%.*c", {300}, 0, Fmt("%.*c", 300, 65), true},
        {"%c", {}, 0, Fmt("%c", 65), true},
        {"%*s", {50}, 3, Fmt("%*s", 50, "abc"), true},
        {"%s", {}, 5, Fmt("%s", "hello"), true},
        {"%.2s", {}, 5, Fmt("%.2s", "hello"), false},
        {"%5%", {}, 0, Fmt("%5%"), true},
        // the 309 places of the largest doubles, with the sign and the point
        {"%f", {}, 0, Fmt("%f", -DBL_MAX), true},
        {"%#.0f", {}, 0, Fmt("%#.0f", -DBL_MAX), true},
        {"%.40f", {}, 0, Fmt("%.40f", -DBL_MAX), true},
        {"%.*f", {-5}, 0, Fmt("%.*f", -5, -DBL_MAX), false},
        {"%.400f", {}, 0, Fmt("%.400f", 5e-324), false},
        {"%#.20g", {}, 0, Fmt("%#.20g", -DBL_MAX), false},
        {"%#.400g", {}, 0, Fmt("%#.400g", -1e300), false},
        {"%.30e", {}, 0, Fmt("%.30e", -DBL_MAX), false},
        {"%-500E", {}, 0, Fmt("%-500E", -DBL_MAX), true},
        {"%20f", {}, 0, Fmt("%20f", -inf), false},
        {"%G", {}, 0, Fmt("%G", NAN), false},
    };
    for (const LongestCase& c : cases) {
        SCOPED_TRACE(c.format);
        size_t star = 0;
        FormatDirective d;
        const unsigned char* f = reinterpret_cast<const unsigned char*>(c.format) + 1;
        ParseFormatDirective(f, d, [&] { return c.stars.at(star++); });
        ASSERT_EQ(star, c.stars.size());
        const int64_t bound = LongestField(d, c.textLength);
        std::vector<char> buffer(static_cast<size_t>(bound) + 64);
        const int32_t length = c.call(buffer.data());
        EXPECT_LE(length, bound);
        if (c.reached) {
            EXPECT_EQ(length, bound);
        }
    }
}

} // namespace
