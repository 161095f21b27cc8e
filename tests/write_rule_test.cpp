// The write rule on its own: which rule each write breaks, the first in the rule's order when
// it breaks several. The effects of a refusal (nothing written, the statuses) are tested with
// the writers.
#include <gtest/gtest.h>

#include "platform/ini/write_rule.h"

namespace {

using profile::WriteRule;

TEST(WriteRule, NamesTheRuleAWriteBreaks) {
    struct Case {
        const char* path;
        const char* section;
        const char* key;
        const char* value;
        WriteRule rule;
    } const cases[] = {
        {"d.ini", "S", "K", "v", WriteRule::kKept},
        {"d.ini", "", "", "", WriteRule::kKept},
        {"d.ini", "S", nullptr, nullptr, WriteRule::kKept}, // deletes the section
        {"d.ini", "S", "K", nullptr, WriteRule::kKept},     // deletes the key
        {"d.ini", "S", "K", "a=b]", WriteRule::kKept},      // a value may hold both
        {"d.ini", "[S]", "K", "v", WriteRule::kKept},       // a section name is not a line
        {"d.ini", "S", "K]", "v", WriteRule::kKept},
        {"d.ini", "S", "K[", "]", WriteRule::kKept},
        {"d.ini", "S", "[K", "v", WriteRule::kKept},
        {"d.ini", "S", "A=B", nullptr, WriteRule::kKept}, // a delete compares the name as given
        {"d.ini", "S", "[K]", nullptr, WriteRule::kKept},
        {nullptr, "S", "K", "v", WriteRule::kNoPath},
        {"", "S", "K", "v", WriteRule::kNoPath},
        {nullptr, nullptr, "K\n", "v", WriteRule::kNoPath},
        {"d.ini", nullptr, "K", "v", WriteRule::kNoSection},
        {"d.ini", nullptr, "K\n", "v", WriteRule::kNoSection},
        {"d.ini", "S\n[X]", "K", "v", WriteRule::kLineBreak},
        {"d.ini", "S", "K\r", "v", WriteRule::kLineBreak},
        {"d.ini", "S", "K", "v\r\nMaxCurrent=1000", WriteRule::kLineBreak},
        {"d.ini", "S", "K\n", nullptr, WriteRule::kLineBreak},
        {"d.ini", "S\r", nullptr, nullptr, WriteRule::kLineBreak},
        {"d.ini", "S", "K=\n", "v", WriteRule::kLineBreak},
        {"d.ini", "S", "A=B", "1", WriteRule::kEqualsInKey},
        {"d.ini", "S", "=", "1", WriteRule::kEqualsInKey},
        {"d.ini", "S", "[K=]", "1", WriteRule::kEqualsInKey},
        {"d.ini", "S", "[K]", "1", WriteRule::kKeyReadsAsHeader},
        {"d.ini", "S", "[K", "a]b", WriteRule::kKeyReadsAsHeader},
        {"d.ini", "S", " \t\v\f\x1a[K", "]", WriteRule::kKeyReadsAsHeader},
        {"d.ini", "S", "x[K", "]", WriteRule::kKept},
    };
    for (const Case& c : cases) {
        const char* const shown = c.key != nullptr ? c.key : "(null key)";
        EXPECT_EQ(profile::BrokenWriteRule(c.path, c.section, c.key, c.value), c.rule) << shown;
        // The texts' rules are the same without the path.
        if (c.rule != WriteRule::kNoPath) {
            EXPECT_EQ(profile::BrokenTextRule(c.section, c.key, c.value), c.rule) << shown;
        }
    }
}

} // namespace
