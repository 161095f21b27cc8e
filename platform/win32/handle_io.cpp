/*
 * Reads and writes open files at explicit offsets, splitting large requests into pieces that fit a
 * DWORD. The sequential source keeps just a position and goes through the same positioned read. A
 * failed read shows as a short count with its error remembered, a failed write as false. The
 * handles are borrowed and stay open.
 */
#include "platform/win32/handle_io.h"

namespace win32 {

namespace {

// ReadFile and WriteFile take at most a DWORD; a gigabyte at a time.
constexpr size_t kMaxTransfer = 0x40000000u;

// A size of 0x50000000 goes as 0x40000000, then 0x10000000; a bare cast would turn 0x100000000
// into 0.
DWORD Transfer(size_t size) {
    return static_cast<DWORD>(size < kMaxTransfer ? size : kMaxTransfer);
}

// An OVERLAPPED that places a synchronous read or write at offset.
OVERLAPPED At(uint64_t offset) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return at;
}

} // namespace

size_t HandleSource::Read(unsigned char* buffer, size_t size) {
    HandleFile file(file_);
    const size_t got = file.ReadAt(at_, buffer, size);
    // Advances by the bytes delivered, so a short read resumes where it stopped.
    at_ += got;
    return got;
}

bool HandleFile::Record(bool ok) {
    if (!ok) {
        failed_ = true;
        error_ = GetLastError();
    }
    return ok;
}

size_t HandleFile::ReadAt(uint64_t offset, unsigned char* buffer, size_t size) {
    size_t done = 0;
    while (done < size) {
        OVERLAPPED at = At(offset + done);
        DWORD got = 0;
        if (!ReadFile(file_, buffer + done, Transfer(size - done), &got, &at)) {
            // The end of the file is no error.
            if (GetLastError() != ERROR_HANDLE_EOF)
                Record(false);
            break;
        }
        // A successful read of nothing also means the end; without this the loop would never
        // finish.
        if (got == 0)
            break;
        done += got;
    }
    if (failed_)
        SetLastError(error_);
    return done;
}

bool HandleFile::WriteAt(uint64_t offset, const unsigned char* data, size_t size) {
    while (size > 0) {
        OVERLAPPED at = At(offset);
        DWORD written = 0;
        if (!WriteFile(file_, data, Transfer(size), &written, &at))
            return false;
        data += written;
        size -= written;
        offset += written;
    }
    return true;
}

bool HandleFile::Resize(uint64_t size) {
    LARGE_INTEGER at;
    // SetEndOfFile cuts or extends at the file pointer, so that moves first.
    at.QuadPart = static_cast<LONGLONG>(size);
    return SetFilePointerEx(file_, at, nullptr, FILE_BEGIN) && SetEndOfFile(file_);
}

bool HandleFile::Flush() {
    return FlushFileBuffers(file_) != FALSE;
}

profile::FileIdentity IdentityOf(const BY_HANDLE_FILE_INFORMATION& info) {
    return profile::FileIdentity{info.dwVolumeSerialNumber,
                                 (static_cast<uint64_t>(info.nFileIndexHigh) << 32) |
                                     info.nFileIndexLow};
}

} // namespace win32
