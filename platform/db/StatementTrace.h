// TStatementTrace: an optional record of what the database layer asks of its engines, for replay.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class TDbConnection;
class TDbStatement;
class TParams;

// The trace file is a sequence of records, each a kind byte and fixed little-endian fields;
// texts are a u32 byte count and the bytes. Connections and statements are named by a u64 that
// is unique among the live objects of the process; a name may be reused once its object is gone,
// and its next Prepare record (or first use, for a connection) says so.
enum class TTraceRecord : uint8_t {
    Prepare = 'P',  // u64 statement, u64 connection, text: the statement as its engine runs it
    Execute = 'E',  // u64 statement, u16 count, count values bound to its placeholders 1, 2, ...
    Fetched = 'F',  // u64 statement, u32 rows read of the result of its last execution
    Begin = 'B',    // u64 connection: a transaction starts
    Commit = 'C',   // u64 connection
    Rollback = 'R', // u64 connection
    Close = 'X',    // u64 connection: the connection ends, rolling back an open transaction
};

// The kind byte of one value of an Execute record, followed by its payload.
enum class TTraceValue : uint8_t {
    Null = 'N',    // no payload
    Integer = 'I', // i64
    Float = 'D',   // f64 (IEEE 754 bits, little-endian)
    Text = 'T',    // text, UTF-8, as the engine receives it
};

// Switched on by the environment variable VANTREL_DB_TRACE naming the file, read once by each
// copy of this layer (one per loaded library); records are appended to the file, each with a
// single write, so that the copies' records never interleave. When the variable is not set, or
// the file cannot be opened, Active() is nullptr and the layer writes nothing. The trace only
// watches: a file that cannot be opened or written is reported on standard error and the run
// goes on untraced.
class TStatementTrace {
public:
    static TStatementTrace* Active();
    ~TStatementTrace();
    TStatementTrace(const TStatementTrace&) = delete;
    TStatementTrace& operator=(const TStatementTrace&) = delete;

    void Prepared(const TDbStatement& statement, const TDbConnection& connection);
    void Executed(const TDbStatement& statement, const TParams& params);
    void Fetched(const TDbStatement& statement, size_t rows);
    // Begin, Commit, Rollback or Close of a connection.
    void ConnectionEvent(TTraceRecord kind, const TDbConnection& connection);

private:
    explicit TStatementTrace(int fd) : fd_(fd) {}
    static std::unique_ptr<TStatementTrace> OpenFromEnvironment();
    // Writes one record; a trace that cannot be written ends with a message on standard error.
    void Write(const std::string& record);

    int fd_;
};
