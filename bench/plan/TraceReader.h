// TTraceReader: reads the statement trace of the database layer record by record.
#pragma once

#include "platform/db/StatementTrace.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One value of an Execute record; Text points into the mapped trace file.
struct TTraceValueView {
    TTraceValue Kind = TTraceValue::Null;
    int64_t Integer = 0;
    double Float = 0;
    std::string_view Text;
};

// One record; only the fields of its kind are set.
struct TTraceEvent {
    TTraceRecord Kind = TTraceRecord::Close;
    uint64_t Statement = 0;
    uint64_t Connection = 0;
    std::string_view Text;               // Prepare: the engine's statement
    uint32_t Rows = 0;                   // Fetched
    std::vector<TTraceValueView> Values; // Execute
};

// Maps the file for as long as the reader lives, so that the texts of the events stay valid.
// A file that cannot be read, or a record that is cut off or of an unknown kind, raises
// std::runtime_error.
class TTraceReader {
public:
    explicit TTraceReader(const std::string& path);
    ~TTraceReader();
    TTraceReader(const TTraceReader&) = delete;
    TTraceReader& operator=(const TTraceReader&) = delete;

    // Reads the next record into event (re-using its storage); false at the end of the file.
    bool Next(TTraceEvent& event);
    void Rewind() { position_ = 0; }

private:
    uint64_t Read(int bytes);
    std::string_view ReadText();
    void ReadValues(std::vector<TTraceValueView>& values);

    const char* data_ = nullptr;
    size_t size_ = 0;
    size_t position_ = 0;
};
