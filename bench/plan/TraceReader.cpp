// TTraceReader: reads the statement trace of the database layer record by record.
#include "bench/plan/TraceReader.h"

#include "platform/rtl/SysErrorMessage.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

// Maps a trace file into memory and decodes it front to back, one record for each call of Next. A
// record starts with a kind byte that decides which fields follow; Read, ReadText and ReadValues
// take them from the shared position and move it on. Every read is checked against the end of the
// file first, and texts are handed out as views into the mapping, not copies.
TTraceReader::TTraceReader(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat status {};
    if (fd < 0 || ::fstat(fd, &status) != 0) {
        // The reason is taken before close, which may change errno.
        std::string reason = SysErrorMessage(errno);
        if (fd >= 0)
            ::close(fd);
        throw std::runtime_error("cannot read the trace " + path + ": " + reason);
    }
    size_ = static_cast<size_t>(status.st_size);
    // Mapping zero bytes fails, so an empty file stays unmapped and Next reports its end at once.
    if (size_ > 0) {
        void* mapped = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0);
        if (mapped == MAP_FAILED) {
            std::string reason = SysErrorMessage(errno);
            ::close(fd);
            throw std::runtime_error("cannot map the trace " + path + ": " + reason);
        }
        data_ = static_cast<const char*>(mapped);
    }
    ::close(fd);
}

TTraceReader::~TTraceReader() {
    if (data_ != nullptr)
        ::munmap(const_cast<char*>(data_), size_);
}

// Decodes an unsigned little-endian number of at most 8 bytes: the bytes 2C 01 give 44 + 1 * 256 =
// 300.
uint64_t TTraceReader::Read(int bytes) {
    if (size_ - position_ < static_cast<size_t>(bytes))
        throw std::runtime_error("the trace ends inside a record");
    uint64_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value |= static_cast<uint64_t>(static_cast<unsigned char>(data_[position_ + i])) << (8 * i);
    position_ += static_cast<size_t>(bytes);
    return value;
}

std::string_view TTraceReader::ReadText() {
    size_t length = Read(4);
    // Compares with what is left instead of adding to the position, so a huge length cannot
    // overflow the sum.
    if (size_ - position_ < length)
        throw std::runtime_error("the trace ends inside a text");
    std::string_view text(data_ + position_, length);
    position_ += length;
    return text;
}

void TTraceReader::ReadValues(std::vector<TTraceValueView>& values) {
    // Elements kept from an earlier record are not reset, so only the member that Kind names is
    // valid.
    values.resize(Read(2));
    for (TTraceValueView& value : values) {
        value.Kind = static_cast<TTraceValue>(Read(1));
        switch (value.Kind) {
        case TTraceValue::Null:
            break;
        case TTraceValue::Integer:
            value.Integer = static_cast<int64_t>(Read(8));
            break;
        case TTraceValue::Float: {
            uint64_t bits = Read(8);
            // Copies the bit pattern; a cast would convert the integer's value instead.
            std::memcpy(&value.Float, &bits, sizeof bits);
            break;
        }
        case TTraceValue::Text:
            value.Text = ReadText();
            break;
        default:
            throw std::runtime_error("the trace holds a value of unknown kind");
        }
    }
}

bool TTraceReader::Next(TTraceEvent& event) {
    // The end counts as regular only between records; running out later raises an error.
    if (position_ == size_)
        return false;
    event.Kind = static_cast<TTraceRecord>(Read(1));
    switch (event.Kind) {
    case TTraceRecord::Prepare:
        event.Statement = Read(8);
        event.Connection = Read(8);
        event.Text = ReadText();
        return true;
    case TTraceRecord::Execute:
        event.Statement = Read(8);
        ReadValues(event.Values);
        return true;
    case TTraceRecord::Fetched:
        event.Statement = Read(8);
        event.Rows = static_cast<uint32_t>(Read(4));
        return true;
    case TTraceRecord::Begin:
    case TTraceRecord::Commit:
    case TTraceRecord::Rollback:
    case TTraceRecord::Close:
        event.Connection = Read(8);
        return true;
    }
    // Records carry no overall length, so an unknown kind cannot be skipped.
    throw std::runtime_error("the trace holds a record of unknown kind");
}
