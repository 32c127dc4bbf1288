#pragma once

// A file opened for reading by position (pread), so that decoders read only what they need and
// the big uncompressed formats land straight in the picture's rows.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <sys/uio.h>

namespace imaging::readers {

class SourceFile {
public:
    explicit SourceFile(const QString& path);
    ~SourceFile();
    SourceFile(const SourceFile&) = delete;
    SourceFile& operator=(const SourceFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    QString openError() const { return openError_; }
    std::int64_t size() const { return size_; }

    // Reads up to length bytes at offset; fewer only at the end of the file.
    QByteArray readAt(std::int64_t offset, std::int64_t length) const;
    // Reads exactly length bytes into dst; false when the file ends first or on an I/O error.
    bool readExact(std::int64_t offset, void* dst, std::int64_t length) const;
    // Scatters consecutive bytes at offset into the given buffers (one system call per 1024);
    // returns the number of bytes read.
    std::int64_t readScattered(std::int64_t offset, const iovec* parts, int count) const;
    // The whole file (the caller has checked its size).
    QByteArray readAll() const { return readAt(0, size_); }

private:
    int fd_ = -1;
    std::int64_t size_ = 0;
    QString openError_;
};

} // namespace imaging::readers
