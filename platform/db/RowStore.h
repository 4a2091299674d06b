// TRowStore: the rows a query has fetched, read again from the first without the engine.
#pragma once

#include "platform/db/RowBuffer.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Rows are kept in memory up to a bound; past it they go on in an unnamed temporary file
// (owner-only, gone when it closes), so that reading a large result to its end, as the record
// loop does to count it, holds no more memory than a small one.
class TRowStore {
public:
    explicit TRowStore(size_t memoryBound = 4u << 20) : memoryBound_(memoryBound) {}
    TRowStore(const TRowStore&) = delete;
    TRowStore& operator=(const TRowStore&) = delete;
    ~TRowStore();

    void Clear();
    void Append(const TRowBuffer& row);
    // Appends a row that the caller has in hand as read: every row before it must be read.
    void AppendRead(const TRowBuffer& row);
    size_t Count() const { return count_; }
    // Rows read so far since the last Rewind.
    size_t Read() const { return read_; }
    void Rewind();
    // The row after the one read last; there must be one.
    void ReadNext(TRowBuffer& row);
    // True once the rows have gone to the temporary file.
    bool Spilled() const { return file_ >= 0; }

private:
    void Spill();
    void FlushTail();
    std::string_view Fetch(uint64_t offset, size_t size);

    size_t memoryBound_;
    int file_ = -1;
    uint64_t fileSize_ = 0; // bytes in the file; the tail follows them
    std::string tail_;      // rows not yet in the file (all of them before the spill)
    std::string readChunk_; // a piece of the file read back
    uint64_t chunkOffset_ = 0;
    uint64_t readOffset_ = 0; // where the next row to read starts
    size_t count_ = 0;
    size_t read_ = 0;
};
