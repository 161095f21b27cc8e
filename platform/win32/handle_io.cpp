#include "platform/win32/handle_io.h"

namespace win32 {

namespace {

// ReadFile and WriteFile take at most a DWORD; a gigabyte at a time.
constexpr size_t kMaxTransfer = 0x40000000u;

DWORD Transfer(size_t size) {
    return static_cast<DWORD>(size < kMaxTransfer ? size : kMaxTransfer);
}

} // namespace

bool Seek(HANDLE file, uint64_t offset) {
    LARGE_INTEGER at;
    at.QuadPart = static_cast<LONGLONG>(offset);
    return SetFilePointerEx(file, at, nullptr, FILE_BEGIN) != FALSE;
}

bool WriteAll(HANDLE file, const char* data, size_t size) {
    while (size > 0) {
        DWORD written = 0;
        if (!WriteFile(file, data, Transfer(size), &written, nullptr))
            return false;
        data += written;
        size -= written;
    }
    return true;
}

bool CopyRest(HANDLE from, HANDLE to, uint64_t* copied) {
    char buffer[profile::kChunkSize];
    *copied = 0;
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(from, buffer, sizeof buffer, &got, nullptr))
            return false;
        if (got == 0)
            return true;
        if (!WriteAll(to, buffer, got))
            return false;
        *copied += got;
    }
}

size_t HandleSource::Read(unsigned char* buffer, size_t size) {
    size_t done = 0;
    while (done < size) {
        DWORD got = 0;
        if (!ReadFile(file_, buffer + done, Transfer(size - done), &got, nullptr) || got == 0)
            break;
        done += got;
    }
    return done;
}

bool HandleTarget::CopyOld(uint64_t from, uint64_t to) {
    if (from < to && !Seek(old_, from))
        return false;
    while (from < to) {
        const uint64_t want = to - from < sizeof buffer_ ? to - from : sizeof buffer_;
        DWORD got = 0;
        if (!ReadFile(old_, buffer_, static_cast<DWORD>(want), &got, nullptr))
            return false;
        if (got == 0) {
            // The file was cut short under us: refuse rather than write a shorter copy.
            if (to == profile::kToEnd)
                return true;
            SetLastError(ERROR_WRITE_FAULT);
            return false;
        }
        if (!Put(buffer_, got))
            return false;
        from += got;
    }
    return true;
}

bool HandleTarget::Put(const char* data, size_t size) {
    if (!WriteAll(out_, data, size))
        return false;
    written_ += size;
    return true;
}

} // namespace win32
