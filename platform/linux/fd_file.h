// A file descriptor as the portable engine's positioned source and target
// (platform/ini/positioned_file.h): every positioned read and write of the Linux build.
#ifndef ORVANE_FD_FILE_H
#define ORVANE_FD_FILE_H

#include "platform/ini/positioned_file.h"

namespace profile {

class FdFile final : public PositionedSource, public PositionedTarget {
public:
    explicit FdFile(int fd) : fd_(fd) {}

    // Reads until size bytes arrived, the file ended or a call failed (error then holds errno).
    size_t ReadAt(uint64_t offset, unsigned char* buffer, size_t size) override;
    bool WriteAt(uint64_t offset, const unsigned char* data, size_t size) override;
    bool Resize(uint64_t size) override;
    bool Flush() override;

    int Descriptor() const { return fd_; }

    // The errno of the last call that failed, 0 while none has.
    int error = 0;

private:
    int fd_;
};

// Makes the names in a folder (open with O_PATH) durable: a new or renamed file survives a power
// loss only once its folder is flushed. Does nothing where the folder may not be read.
void FlushFolder(int folder);

} // namespace profile

#endif
