// Profile files through Windows handles: the old file read in order for the edit's plan, and
// any file read and written at offsets for the shared copies of platform/ini/positioned_file.h.
#ifndef ORVANE_WIN32_HANDLE_IO_H
#define ORVANE_WIN32_HANDLE_IO_H

#include <stddef.h>
#include <stdint.h>

#include "platform/ini/positioned_file.h"
#include "platform/ini/profile_edit.h"
#include "platform/ini/profile_journal.h"
#include "platform/platform.h"

namespace win32 {

// The old file, read from its start.
class HandleSource final : public profile::ByteSource {
public:
    explicit HandleSource(HANDLE file) : file_(file) {}
    size_t Read(unsigned char* buffer, size_t size) override;

private:
    HANDLE file_;
    uint64_t at_ = 0;
};

// A file read and written at offsets. A read error ends a read early, as the end of the file
// does; Failed tells them apart, with the error as the last error.
class HandleFile final : public profile::PositionedSource, public profile::PositionedTarget {
public:
    explicit HandleFile(HANDLE file) : file_(file) {}

    size_t ReadAt(uint64_t offset, unsigned char* buffer, size_t size) override;
    bool WriteAt(uint64_t offset, const unsigned char* data, size_t size) override;
    bool Resize(uint64_t size) override;
    bool Flush() override;

    // Whether a read failed; the last error is then its error.
    bool Failed() const { return failed_; }

private:
    bool Record(bool ok);

    HANDLE file_;
    bool failed_ = false;
    DWORD error_ = ERROR_SUCCESS;
};

// A file's identity: its volume serial number and file index.
profile::FileIdentity IdentityOf(const BY_HANDLE_FILE_INFORMATION& info);

} // namespace win32

#endif
