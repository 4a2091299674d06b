// TRowStore: the rows a query has fetched, read again from the first without the engine.
#include "platform/db/RowStore.h"

#include "platform/rtl/Environment.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysErrorMessage.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Keeps rows as one byte stream, each row a four-byte length followed by its bytes. The first
// fileSize_ bytes of the stream are in the temporary file and the rest in tail_, so an offset
// alone tells where a row lies. Appending extends the tail and moves it to the file when it
// outgrows the bound, while reading advances readOffset_ through Fetch, independently of the
// appends.
constexpr size_t kChunkSize = 256u << 10;

[[noreturn]] void RaiseFileError(const char* what) {
    throw EDatabaseError(std::string("The temporary file of a query's rows could not be ") + what +
                         ": " + SysErrorMessage(errno));
}

int OpenTemporaryFile() {
    const char* directory = EnvironmentValue("TMPDIR");
    std::string path = directory != nullptr && *directory != '\0' ? directory : "/tmp";
    // O_TMPFILE takes a directory and creates a file without a name in it, so there is nothing to
    // unlink.
    int fd = ::open(path.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0)
        RaiseFileError("created");
    return fd;
}

} // namespace

TRowStore::~TRowStore() {
    Clear();
}

void TRowStore::Clear() {
    if (file_ >= 0)
        ::close(file_);
    file_ = -1;
    fileSize_ = 0;
    tail_.clear();
    readChunk_.clear();
    chunkOffset_ = 0;
    readOffset_ = 0;
    count_ = 0;
    read_ = 0;
}

void TRowStore::Append(const TRowBuffer& row) {
    std::string_view bytes = row.Bytes();
    uint32_t size = static_cast<uint32_t>(bytes.size());
    tail_.append(reinterpret_cast<const char*>(&size), sizeof size);
    tail_.append(bytes);
    ++count_;
    // The tail goes out whole, so a row is never split between file and tail; Fetch relies on
    // this.
    if (tail_.size() > memoryBound_)
        Spill();
}

void TRowStore::AppendRead(const TRowBuffer& row) {
    if (read_ != count_)
        throw EDatabaseError("Rows before the appended one are still to be read");
    Append(row);
    readOffset_ += sizeof(uint32_t) + row.Bytes().size();
    ++read_;
}

void TRowStore::Spill() {
    if (file_ < 0)
        file_ = OpenTemporaryFile();
    FlushTail();
}

void TRowStore::FlushTail() {
    size_t written = 0;
    while (written < tail_.size()) {
        ssize_t n = ::pwrite(file_, tail_.data() + written, tail_.size() - written,
                             static_cast<off_t>(fileSize_ + written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            RaiseFileError("written");
        written += static_cast<size_t>(n);
    }
    // Moves only after the last byte is written: if a write fails, the offsets still find these
    // rows in the tail.
    fileSize_ += tail_.size();
    tail_.clear();
}

void TRowStore::Rewind() {
    readOffset_ = 0;
    read_ = 0;
}

// size bytes from offset, out of the file or the tail.
std::string_view TRowStore::Fetch(uint64_t offset, size_t size) {
    if (offset >= fileSize_)
        return std::string_view(tail_).substr(static_cast<size_t>(offset - fileSize_), size);
    // Appends only add past fileSize_, so a chunk once read stays valid. With a chunk of 262144
    // bytes from offset 0, a length at 262142 would end at 262146, so a new chunk is read from
    // 262142.
    bool inChunk = offset >= chunkOffset_ && offset + size <= chunkOffset_ + readChunk_.size();
    if (!inChunk) {
        // A row larger than kChunkSize gets a chunk of its own size, as the result must be
        // contiguous.
        readChunk_.resize(std::max(kChunkSize, size));
        size_t wanted =
            static_cast<size_t>(std::min<uint64_t>(readChunk_.size(), fileSize_ - offset));
        size_t got = 0;
        while (got < wanted) {
            ssize_t n = ::pread(file_, readChunk_.data() + got, wanted - got,
                                static_cast<off_t>(offset + got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                RaiseFileError("read");
            got += static_cast<size_t>(n);
        }
        readChunk_.resize(got);
        chunkOffset_ = offset;
    }
    return std::string_view(readChunk_).substr(static_cast<size_t>(offset - chunkOffset_), size);
}

void TRowStore::ReadNext(TRowBuffer& row) {
    if (read_ >= count_)
        throw EDatabaseError("No more rows to read");
    uint32_t size = 0;
    // Copied out at once, since the next Fetch may refill the chunk this view points into.
    std::memcpy(&size, Fetch(readOffset_, sizeof size).data(), sizeof size);
    row.Assign(Fetch(readOffset_ + sizeof size, size));
    readOffset_ += sizeof size + size;
    ++read_;
}
