#include "platform/ini/positioned_file.h"

#include "platform/ini/profile_scan.h"

namespace profile {

bool CopyBytes(PositionedSource& source, uint64_t from, uint64_t to, PositionedTarget& target,
               uint64_t* at) {
    unsigned char chunk[kChunkSize];
    while (from < to) {
        const uint64_t left = to - from;
        const size_t want = left < kChunkSize ? static_cast<size_t>(left) : kChunkSize;
        const size_t got = source.ReadAt(from, chunk, want);
        if (got == 0)
            return to == kToEnd;
        if (!target.WriteAt(*at, chunk, got))
            return false;
        from += got;
        *at += got;
    }
    return true;
}

bool SpliceWriter::CopyOld(uint64_t from, uint64_t to) {
    if (to != kToEnd && to <= skip_)
        return true;
    return old_ != nullptr && CopyBytes(*old_, from < skip_ ? skip_ : from, to, target_, &at_);
}

bool SpliceWriter::Put(const char* data, size_t size) {
    if (!target_.WriteAt(at_, reinterpret_cast<const unsigned char*>(data), size))
        return false;
    at_ += size;
    return true;
}

} // namespace profile
