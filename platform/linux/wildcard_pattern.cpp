// Matching runs the pattern as an automaton over the name, one character at a time, keeping
// the set of places in the pattern that the name so far can have reached. Each step costs at
// most one visit per place, so a match costs at most the name's length times the pattern's,
// whatever the pattern (a backtracking matcher can take exponential time on "*a*a*a*b").
#include "platform/linux/wildcard_pattern.h"

#include "base/characters.h"

namespace wildcard {

namespace {

constexpr unsigned char kStar = '*';
constexpr unsigned char kDosStar = '<';
constexpr unsigned char kDosQm = '>';
constexpr unsigned char kDosDot = '"';
// Close() is told the next character of the name, or this at its end.
constexpr int kEnd = -1;

bool IsWildcard(unsigned char e) {
    return e == kStar || e == kDosStar || e == kDosQm || e == kDosDot;
}

// Starts a new set: the marks of the last one no longer count.
void NextGeneration(Scratch& scratch) {
    if (++scratch.generation != 0)
        return;
    for (uint32_t& mark : scratch.mark)
        mark = 0;
    scratch.generation = 1;
}

} // namespace

bool Pattern::Compile(const char* text, size_t length) {
    // Trailing spaces and dots go; a pattern that ended with a dot keeps one.
    const bool endsWithDot = length > 0 && text[length - 1] == '.';
    while (length > 0 && (text[length - 1] == '.' || text[length - 1] == ' '))
        --length;
    length_ = length + (endsWithDot ? 1 : 0);
    if (length_ > kMaxPattern)
        return false;
    for (size_t i = 0; i < length_; ++i)
        element_[i] = i < length ? static_cast<unsigned char>(text[i]) : '.';
    element_[length_] = 0;
    // Then each character in the native form, looking at the caller's next one.
    for (size_t i = 0; i < length_; ++i) {
        const unsigned char c = element_[i];
        const unsigned char next = element_[i + 1];
        if (c == '?')
            element_[i] = kDosQm;
        else if (c == '*' && next == '.')
            element_[i] = kDosStar;
        else if (c == '.' && (next == '?' || next == '*' || next == 0))
            element_[i] = kDosDot;
        else
            element_[i] = FoldCase(c);
    }
    // Where each run of '>' ends, filled from the back.
    runEnd_[length_] = static_cast<uint16_t>(length_);
    for (size_t j = length_; j-- > 0;)
        runEnd_[j] = static_cast<uint16_t>(element_[j] != kDosQm       ? j
                                           : element_[j + 1] == kDosQm ? runEnd_[j + 1]
                                                                       : j + 1);
    literals_ = 0;
    while (literals_ < length_ && !IsWildcard(element_[literals_]))
        ++literals_;
    starTail_ = length_;
    while (starTail_ > 0 && element_[starTail_ - 1] == kStar)
        --starTail_;
    everything_ = length_ == 1 && element_[0] == kStar;
    return true;
}

// Adds a state to the set, once; a state reached again as fresh becomes fresh.
void Pattern::Add(States& set, size_t place, bool fresh, Scratch& scratch) const {
    if (scratch.mark[place] == scratch.generation) {
        if (fresh)
            set.fresh[scratch.slot[place]] = true;
        return;
    }
    scratch.mark[place] = scratch.generation;
    scratch.slot[place] = set.count;
    set.place[set.count] = static_cast<uint16_t>(place);
    set.fresh[set.count] = fresh;
    ++set.count;
}

// Adds the states reached without taking a character: past a '*' or '<' (which may match
// nothing), past a run of '>' before a dot or at the end, past a '"' at the end. States added
// here are processed in turn, so chains of them close too.
void Pattern::Close(States& set, int next, Scratch& scratch) const {
    for (uint16_t i = 0; i < set.count; ++i) {
        const size_t place = set.place[i];
        const unsigned char e = element_[place];
        if (place == length_)
            continue;
        if (e == kStar || e == kDosStar || (e == kDosDot && next == kEnd))
            Add(set, place + 1, true, scratch);
        else if (e == kDosQm && (next == kEnd || next == '.'))
            Add(set, runEnd_[place], true, scratch);
    }
}

bool Pattern::Matches(const char* name, size_t length, Scratch& scratch) const {
    if (everything_)
        return true;
    if (length == 2 && name[0] == '.' && name[1] == '.')
        length = 1;
    // A '<' may take characters up to the name's last dot (lastDot + 1 places), or any once it
    // has started after that dot.
    size_t afterLastDot = 0;
    for (size_t i = 0; i < length; ++i)
        if (name[i] == '.')
            afterLastDot = i + 1;

    // The literal start is compared at once; the automaton takes over after it. (The plain
    // equivalent: start at place 0 of the name and of the pattern.)
    if (length < literals_)
        return false;
    for (size_t i = 0; i < literals_; ++i)
        if (FoldCase(static_cast<unsigned char>(name[i])) != element_[i])
            return false;
    States* now = &scratch.sets[0];
    States* next = &scratch.sets[1];
    NextGeneration(scratch);
    now->count = 0;
    Add(*now, literals_, true, scratch);
    Close(*now, literals_ < length ? static_cast<unsigned char>(name[literals_]) : kEnd, scratch);

    for (size_t p = literals_; p < length; ++p) {
        // Once the pattern has come to the run of '*' that ends it, any rest of the name
        // matches.
        for (uint16_t i = 0; i < now->count; ++i)
            if (now->place[i] >= starTail_ && now->place[i] < length_)
                return true;
        const unsigned char c = static_cast<unsigned char>(name[p]);
        NextGeneration(scratch);
        next->count = 0;
        for (uint16_t i = 0; i < now->count; ++i) {
            const size_t place = now->place[i];
            if (place == length_)
                continue;
            const unsigned char e = element_[place];
            if (e == kStar) {
                Add(*next, place, false, scratch);
            } else if (e == kDosStar) {
                // Taking the character at p: a '<' that started at or before the last dot may
                // take it only up to that dot; one that starts right after it takes anything.
                // (One that started later than that runs where no dot follows.)
                if (p < afterLastDot || p > afterLastDot || now->fresh[i])
                    Add(*next, place, false, scratch);
            } else if (e == kDosQm) {
                if (c != '.')
                    Add(*next, place + 1, true, scratch);
                else if (runEnd_[place] == length_)
                    Add(*next, length_, true, scratch); // the run ends the pattern: take the dot
            } else if (e == kDosDot) {
                if (c == '.')
                    Add(*next, place + 1, true, scratch);
            } else if (e == FoldCase(c)) {
                Add(*next, place + 1, true, scratch);
            }
        }
        if (next->count == 0)
            return false;
        Close(*next, p + 1 < length ? static_cast<unsigned char>(name[p + 1]) : kEnd, scratch);
        States* swap = now;
        now = next;
        next = swap;
    }
    for (uint16_t i = 0; i < now->count; ++i)
        if (now->place[i] == length_)
            return true;
    return false;
}

} // namespace wildcard
