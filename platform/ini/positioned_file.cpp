/*
 * Copies byte ranges between positioned files in chunks, and carries out an edit either in place
 * or as a stream of new bytes. RewriteSplicesInPlace first works out where the pieces and the kept
 * ranges end up, then moves the kept ranges, and writes the pieces last. SpliceWriter takes the
 * new file front to back and keeps its place in at_, which both of its methods advance. A failure
 * comes back as false, with whatever was written before it left in the target.
 */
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
        // With to at kToEnd, left stays huge and an empty read is the only successful way out of
        // the loop.
        if (got == 0)
            return to == kToEnd;
        if (!target.WriteAt(*at, chunk, got))
            return false;
        from += got;
        *at += got;
    }
    return true;
}

namespace {

// Moves the file's bytes [from, to) to start at dest, a chunk at a time, in the order that
// reads every byte before a write can reach it.
bool MoveBytes(PositionedSource& file, PositionedTarget& target, uint64_t from, uint64_t to,
               uint64_t dest) {
    unsigned char chunk[kChunkSize];
    // A chunk's write ends below at + want, so it covers only bytes already read.
    if (dest < from) {
        for (uint64_t at = from; at < to;) {
            const size_t want = to - at < kChunkSize ? static_cast<size_t>(to - at) : kChunkSize;
            if (file.ReadAt(at, chunk, want) != want ||
                !target.WriteAt(dest + (at - from), chunk, want))
                return false;
            at += want;
        }
    } else if (dest > from) {
        for (uint64_t end = to; end > from;) {
            const size_t want =
                end - from < kChunkSize ? static_cast<size_t>(end - from) : kChunkSize;
            end -= want;
            if (file.ReadAt(end, chunk, want) != want ||
                !target.WriteAt(dest + (end - from), chunk, want))
                return false;
        }
    }
    return true;
}

uint64_t PiecesSize(const Splice& splice) {
    uint64_t size = 0;
    for (int j = 0; j < splice.count; ++j)
        size += splice.pieces[j].size;
    return size;
}

} // namespace

uint64_t EditedSize(const Splice* splices, int count, uint64_t oldSize) {
    uint64_t size = oldSize;
    for (int i = 0; i < count; ++i) {
        // With oldSize 100, a splice [40, 50) with 14 bytes of pieces gives 100 - 10 + 14 = 104.
        const uint64_t to = splices[i].to < oldSize ? splices[i].to : oldSize;
        size = size - (to > splices[i].from ? to - splices[i].from : 0) + PiecesSize(splices[i]);
    }
    return size;
}

bool RewriteSplicesInPlace(const Splice* splices, int count, uint64_t oldSize,
                           PositionedSource& file, PositionedTarget& target) {
    // Where each splice's pieces and the old bytes after it go.
    uint64_t pieceAt[kMaxSplices];
    uint64_t restFrom[kMaxSplices];
    uint64_t restTo[kMaxSplices];
    uint64_t restAt[kMaxSplices];
    // For 100 old bytes, an empty splice [10, 12) and a splice [20, 30) with 15 new bytes, [12,
    // 20) goes to 10, the new bytes to 18 and [30, 100) to 33, and out ends at 103.
    uint64_t out = splices[0].from;
    for (int i = 0; i < count; ++i) {
        pieceAt[i] = out;
        out += PiecesSize(splices[i]);
        restFrom[i] = splices[i].to < oldSize ? splices[i].to : oldSize;
        restTo[i] = i + 1 < count ? splices[i + 1].from : oldSize;
        if (restTo[i] < restFrom[i])
            restTo[i] = restFrom[i];
        restAt[i] = out;
        out += restTo[i] - restFrom[i];
    }
    for (int i = 0; i < count; ++i)
        if (restAt[i] < restFrom[i] && !MoveBytes(file, target, restFrom[i], restTo[i], restAt[i]))
            return false;
    for (int i = count - 1; i >= 0; --i)
        if (restAt[i] > restFrom[i] && !MoveBytes(file, target, restFrom[i], restTo[i], restAt[i]))
            return false;
    // Pieces come after both passes, because their places may cover old bytes that still had to
    // move.
    for (int i = 0; i < count; ++i)
        for (int j = 0; j < splices[i].count; ++j) {
            const Piece& piece = splices[i].pieces[j];
            if (!target.WriteAt(pieceAt[i], reinterpret_cast<const unsigned char*>(piece.data),
                                piece.size))
                return false;
            pieceAt[i] += piece.size;
        }
    return target.Resize(out) && target.Flush();
}

bool SpliceWriter::CopyOld(uint64_t from, uint64_t to) {
    if (to != kToEnd && to <= skip_)
        return true;
    return old_ != nullptr && CopyBytes(*old_, from < skip_ ? skip_ : from, to, target_, &at_);
}

// Nothing here looks at skip_, so skip_ must not lie beyond the first splice's from.
bool SpliceWriter::Put(const char* data, size_t size) {
    if (!target_.WriteAt(at_, reinterpret_cast<const unsigned char*>(data), size))
        return false;
    at_ += size;
    return true;
}

} // namespace profile
