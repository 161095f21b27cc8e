// The platform's file name patterns, as its file search applies them to long names.
//
// The search first turns the pattern a caller writes into the platform's native form, then
// matches each name against that form:
// - Trailing dots and spaces are dropped; a pattern that ended with a dot keeps one dot.
// - '?' becomes '>' (DOS_QM), a '*' before a '.' becomes '<' (DOS_STAR), a '.' before a '?', a
//   '*' or the end becomes '"' (DOS_DOT). A caller may also write '<', '>' and '"' directly.
// - '*' matches any run of characters. '<' matches a run that stops at or before the name's
//   last dot (taking that dot or not), or any run where no dot follows. '>' matches one
//   character other than a dot; at a dot (or the end) a run of '>' matches nothing, and the
//   dot is taken when the run ends the pattern. '"' matches a dot, or nothing at the end.
//   Any other character matches itself, a-z and A-Z alike. The name ".." matches as ".".
// So "*." finds the names that hold no dot (and "." and ".."), "?" finds the names
// of one character, "*.*" finds every name.
#ifndef ORVANE_WILDCARD_PATTERN_H
#define ORVANE_WILDCARD_PATTERN_H

#include <stddef.h>
#include <stdint.h>

namespace wildcard {

// Longest pattern in its native form (the platform's paths hold 259 characters).
constexpr size_t kMaxPattern = 259;

// The automaton's states are the places in the native pattern: state j has matched the
// elements before j; state length has matched the whole pattern.
struct States {
    uint16_t count;
    uint16_t place[kMaxPattern + 1];
    bool fresh[kMaxPattern + 1]; // entered here rather than by staying in a '<'
};

// Room for one match: two state sets, and the marks that keep each state once in the set being
// built (with its place in that set).
struct Scratch {
    States sets[2];
    uint32_t mark[kMaxPattern + 1] = {};
    uint16_t slot[kMaxPattern + 1];
    uint32_t generation = 0;
};

class Pattern {
public:
    // Converts the pattern as the caller wrote it (length bytes); false when its native form
    // would exceed kMaxPattern.
    bool Compile(const char* text, size_t length);

    // Whether the name (length bytes) matches. The scratch may be shared by calls in turn.
    bool Matches(const char* name, size_t length, Scratch& scratch) const;

private:
    void Add(States& set, size_t place, bool fresh, Scratch& scratch) const;
    void Close(States& set, int next, Scratch& scratch) const;

    // The native pattern: wildcards as the characters '*', '<', '>', '"'; literals folded to
    // upper case. After a run of '>' comes its end, so that a dot can skip it at once.
    unsigned char element_[kMaxPattern + 1];
    uint16_t runEnd_[kMaxPattern + 1];
    size_t length_ = 0;
    size_t literals_ = 0;     // elements before the first wildcard
    size_t starTail_ = 0;     // where the run of '*' that ends the pattern begins (or length_)
    bool everything_ = false; // the pattern is "*": no name needs to be looked at
};

} // namespace wildcard

#endif
