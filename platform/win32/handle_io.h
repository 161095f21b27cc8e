// Reading and writing profile files through Windows handles for the lossless edit: the old
// file as the edit's byte source, the new one as its target, and whole copies between files.
#ifndef ORVANE_WIN32_HANDLE_IO_H
#define ORVANE_WIN32_HANDLE_IO_H

#include <stddef.h>
#include <stdint.h>

#include "platform/ini/profile_edit.h"
#include "platform/ini/profile_scan.h"
#include "platform/platform.h"

namespace win32 {

// Moves the file's position to offset.
bool Seek(HANDLE file, uint64_t offset);

// Writes all of data at the file's position.
bool WriteAll(HANDLE file, const char* data, size_t size);

// Copies the file from, from its position to its end, to the position of to; the count of
// bytes copied in *copied.
bool CopyRest(HANDLE from, HANDLE to, uint64_t* copied);

// The old file, read from its position on.
class HandleSource final : public profile::ByteSource {
public:
    explicit HandleSource(HANDLE file) : file_(file) {}
    size_t Read(unsigned char* buffer, size_t size) override;

private:
    HANDLE file_;
};

// The new file, written to out at its position, with the old bytes read from old. Counts
// what it writes.
class HandleTarget final : public profile::EditTarget {
public:
    HandleTarget(HANDLE old, HANDLE out) : old_(old), out_(out) {}

    bool CopyOld(uint64_t from, uint64_t to) override;
    bool Put(const char* data, size_t size) override;
    uint64_t Written() const { return written_; }

private:
    HANDLE old_;
    HANDLE out_;
    uint64_t written_ = 0;
    char buffer_[profile::kChunkSize];
};

} // namespace win32

#endif
