// TStatementTrace: an optional record of what the database layer asks of its engines, for replay.
#include "platform/db/StatementTrace.h"

#include "platform/db/Driver.h"
#include "platform/db/Param.h"
#include "platform/db/ValueText.h"
#include "platform/rtl/Environment.h"
#include "platform/rtl/SysErrorMessage.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

void AppendBytes(std::string& record, uint64_t value, int count) {
    for (int i = 0; i < count; ++i)
        record += static_cast<char>((value >> (8 * i)) & 0xFF);
}

void AppendU64(std::string& record, uint64_t value) {
    AppendBytes(record, value, 8);
}

void AppendName(std::string& record, const void* object) {
    AppendU64(record, reinterpret_cast<uintptr_t>(object));
}

void AppendText(std::string& record, std::string_view text) {
    AppendBytes(record, text.size(), 4);
    record.append(text);
}

std::string Start(TTraceRecord kind) {
    return std::string(1, static_cast<char>(kind));
}

// A value as the engines receive it: whole numbers and floating-point numbers as such (the text
// engines get them in the form of ParamText), everything else as its text.
void AppendValue(std::string& record, const TParam& param) {
    if (param.IsNull()) {
        record += static_cast<char>(TTraceValue::Null);
        return;
    }
    switch (param.DataType()) {
    case ftInteger:
        record += static_cast<char>(TTraceValue::Integer);
        AppendU64(record, static_cast<uint64_t>(param.Value().AsInt64()));
        return;
    case ftFloat: {
        double value = param.Value().AsDouble();
        uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        record += static_cast<char>(TTraceValue::Float);
        AppendU64(record, bits);
        return;
    }
    case ftDateTime:
    case ftString:
    case ftUnknown:
        break;
    }
    record += static_cast<char>(TTraceValue::Text);
    AppendText(record, ParamText(param));
}

} // namespace

TStatementTrace* TStatementTrace::Active() {
    static const std::unique_ptr<TStatementTrace> trace = OpenFromEnvironment();
    return trace.get();
}

std::unique_ptr<TStatementTrace> TStatementTrace::OpenFromEnvironment() {
    const char* path = EnvironmentValue("VANTREL_DB_TRACE");
    if (path == nullptr || *path == '\0')
        return nullptr;
    // The records hold the company's data as bound to the statements: readable by the owner only.
    int fd = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) {
        // As with a failed write: the run goes on untraced, and says so on standard error, the
        // last place to report to.
        (void)std::fprintf(stderr, "Statement trace %s not opened: %s\n", path,
                           SysErrorMessage(errno).c_str());
        return nullptr;
    }
    return std::unique_ptr<TStatementTrace>(new TStatementTrace(fd));
}

TStatementTrace::~TStatementTrace() {
    if (fd_ >= 0)
        ::close(fd_);
}

void TStatementTrace::Write(const std::string& record) {
    if (fd_ < 0 ||
        ::write(fd_, record.data(), record.size()) == static_cast<ssize_t>(record.size()))
        return;
    // The trace only watches the run and must not change its outcome: a trace that cannot be
    // written is reported once and ends, and the run goes on.
    (void)std::fprintf(stderr, "Statement trace stopped: %s\n", SysErrorMessage(errno).c_str());
    ::close(fd_);
    fd_ = -1;
}

void TStatementTrace::Prepared(const TDbStatement& statement, const TDbConnection& connection) {
    std::string record = Start(TTraceRecord::Prepare);
    AppendName(record, &statement);
    AppendName(record, &connection);
    AppendText(record, statement.EngineText());
    Write(record);
}

void TStatementTrace::Executed(const TDbStatement& statement, const TParams& params) {
    std::string record = Start(TTraceRecord::Execute);
    AppendName(record, &statement);
    AppendBytes(record, static_cast<uint64_t>(params.Count()), 2);
    for (int i = 0; i < params.Count(); ++i)
        AppendValue(record, params[i]);
    Write(record);
}

void TStatementTrace::Fetched(const TDbStatement& statement, size_t rows) {
    std::string record = Start(TTraceRecord::Fetched);
    AppendName(record, &statement);
    AppendBytes(record, rows, 4);
    Write(record);
}

void TStatementTrace::ConnectionEvent(TTraceRecord kind, const TDbConnection& connection) {
    std::string record = Start(kind);
    AppendName(record, &connection);
    Write(record);
}
