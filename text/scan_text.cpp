// Character fields of formatted input: 's' (a run up to white space) and 'c' (a fixed count).
#include "scan_fields.h"

// first is stored without any test here, so the caller must already have ruled out white space and
// the end marker.
FieldEnd ReadStringField(ScanCursor& in, int first, int32_t width, char* destination) {
    ScanCursor cur = in;
    uint32_t left = static_cast<uint32_t>(width != 0 ? width : kTextDefaultWidth);
    char* out = destination;
    FieldEnd end = FieldEnd::Matched;
    // Two loops, so that a suppressed field tests for its destination only once.
    if (out != nullptr) {
        *out++ = static_cast<char>(first);
        // The character already in hand counts toward the width: width 3 allows two more reads,
        // and width 1 reads nothing further.
        while (--left != 0) {
            const int c = cur.Read();
            if (c == kEndMarker) {
                end = FieldEnd::InputEnd;
                break;
            }
            if (IsScanSpace(c)) {
                // White space goes back, so that whatever reads next still finds it; a field ended
                // by its width has nothing to give back.
                cur.PushBack();
                break;
            }
            *out++ = static_cast<char>(c);
        }
        *out = '\0';
    } else {
        // The same run without storing: the input must advance exactly as far as when a
        // destination is given.
        while (--left != 0) {
            const int c = cur.Read();
            if (c == kEndMarker) {
                end = FieldEnd::InputEnd;
                break;
            }
            if (IsScanSpace(c)) {
                cur.PushBack();
                break;
            }
        }
    }
    in = cur;
    return end;
}

bool ReadCharField(ScanCursor& in, int32_t width, char* destination) {
    ScanCursor cur = in;
    uint32_t count = static_cast<uint32_t>(width != 0 ? width : 1);
    bool complete = true;
    // White space is taken like any other character, and only the end marker stops the count
    // early.
    for (; count != 0; --count) {
        const int c = cur.Read();
        if (c == kEndMarker) {
            complete = false;
            break;
        }
        if (destination != nullptr)
            *destination++ = static_cast<char>(c);
    }
    in = cur;
    return complete;
}
