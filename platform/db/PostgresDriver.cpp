// TPostgresConnection: the PostgreSQL driver over libpq.
#include "platform/db/PostgresDriver.h"

#include "platform/db/Alias.h"
#include "platform/db/Param.h"
#include "platform/db/RowBuffer.h"
#include "platform/db/ValueText.h"
#include "platform/rtl/Exceptions.h"

#include <cstdlib>
#include <libpq-fe.h>

namespace {

// Type identifiers of the server's built-in types (pg_type.oid).
enum : Oid {
    kBoolOid = 16,
    kInt8Oid = 20,
    kInt2Oid = 21,
    kInt4Oid = 23,
    kOidOid = 26,
    kFloat4Oid = 700,
    kFloat8Oid = 701,
    kDateOid = 1082,
    kTimestampOid = 1114,
    kTimestampTzOid = 1184,
    kNumericOid = 1700,
};

// Notices (such as "there is no transaction in progress") are informational; the driver reports
// what fails through errors only.
void IgnoreNotice(void*, const char*) {}

using TResultPtr = std::unique_ptr<PGresult, decltype(&PQclear)>;

[[noreturn]] void RaiseResultError(const PGresult* result, PGconn* conn) {
    const char* primary = PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY);
    const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
    TDBError error;
    error.Message = Utf8ToAnsi(Trim(primary != nullptr ? primary : PQerrorMessage(conn)));
    error.SqlState = state != nullptr ? state : "";
    throw EDBEngineError({error});
}

TResultPtr CheckResult(PGresult* raw, PGconn* conn) {
    TResultPtr result(raw, &PQclear);
    if (result == nullptr)
        throw EDBEngineError(0, Utf8ToAnsi(Trim(PQerrorMessage(conn))));
    ExecStatusType status = PQresultStatus(result.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        RaiseResultError(result.get(), conn);
    return result;
}

// The column's value into row: numbers, booleans and dates decoded, other texts as they came.
void AddColumn(const PGresult* result, int row, int column, TRowBuffer& into) {
    if (PQgetisnull(result, row, column)) {
        into.AddNull();
        return;
    }
    const char* text = PQgetvalue(result, row, column);
    switch (PQftype(result, column)) {
    case kInt2Oid:
    case kInt4Oid:
    case kInt8Oid:
    case kOidOid:
        into.AddInteger(std::strtoll(text, nullptr, 10));
        return;
    case kFloat4Oid:
    case kFloat8Oid:
    case kNumericOid:
        into.AddFloat(std::strtod(text, nullptr));
        return;
    case kBoolOid:
        into.AddBoolean(text[0] == 't');
        return;
    case kDateOid:
    case kTimestampOid:
    case kTimestampTzOid: {
        TDateTime value;
        if (ReadSqlDateTime(text, value)) {
            into.AddDateTime(value);
            return;
        }
        break;
    }
    default:
        break;
    }
    into.AddUtf8(std::string_view(text, static_cast<size_t>(PQgetlength(result, row, column))));
}

class TPostgresStatement : public TDbStatement {
public:
    TPostgresStatement(AnsiString sourceText, PGconn* conn, std::string name, TEngineSql engineSql)
        : TDbStatement(std::move(sourceText)), conn_(conn), name_(std::move(name)),
          engineSql_(std::move(engineSql)) {}
    ~TPostgresStatement() override {
        // A prepared statement that the server cannot drop now ends with the session.
        PQclear(PQexec(conn_, ("DEALLOCATE " + name_).c_str()));
    }

    void Execute(const TParams& params) override {
        CloseCursor();
        std::vector<std::string> texts(static_cast<size_t>(engineSql_.ParamCount));
        std::vector<const char*> values(texts.size(), nullptr);
        for (size_t i = 0; i < texts.size(); ++i) {
            const TParam& param = *params.Items(static_cast<int>(i));
            if (param.IsNull())
                continue;
            texts[i] = ParamText(param);
            values[i] = texts[i].c_str();
        }
        result_ = CheckResult(PQexecPrepared(conn_, name_.c_str(), static_cast<int>(values.size()),
                                             values.data(), nullptr, nullptr, 0),
                              conn_);
        columnNames_.clear();
        for (int i = 0; i < PQnfields(result_.get()); ++i)
            columnNames_.push_back(engineSql_.ColumnName(PQfname(result_.get(), i)));
        row_ = 0;
    }

    const std::string& EngineText() const override { return engineSql_.Text; }
    const std::vector<AnsiString>& ColumnNames() const override { return columnNames_; }

    bool Fetch(TRowBuffer& row) override {
        if (result_ == nullptr || row_ >= PQntuples(result_.get()))
            return false;
        row.Clear();
        for (size_t i = 0; i < columnNames_.size(); ++i)
            AddColumn(result_.get(), row_, static_cast<int>(i), row);
        ++row_;
        return true;
    }

    void CloseCursor() noexcept override { result_.reset(); }

    // A statement that returns rows changes none.
    int64_t RowsAffected() const override {
        if (result_ == nullptr || PQnfields(result_.get()) > 0)
            return 0;
        return std::atoll(PQcmdTuples(result_.get()));
    }

private:
    PGconn* conn_;
    std::string name_;
    TEngineSql engineSql_;
    TResultPtr result_{nullptr, &PQclear};
    std::vector<AnsiString> columnNames_;
    int row_ = 0;
};

} // namespace

TPostgresConnection::TPostgresConnection(const AnsiString& connInfo, const TLogin& login) {
    // The alias's connection string is expanded first; the login's values come after it and so
    // take precedence over anything it says about user, password or database.
    std::string info = AnsiToUtf8(connInfo);
    std::string user = AnsiToUtf8(login.UserName);
    std::string password = AnsiToUtf8(login.Password);
    std::string database = AnsiToUtf8(login.DatabaseName);
    const char* keywords[] = {"dbname", "user", "password", "dbname", "client_encoding", nullptr};
    const char* values[] = {info.c_str(),     user.c_str(), password.c_str(),
                            database.c_str(), "UTF8",       nullptr};
    conn_ = PQconnectdbParams(keywords, values, 1);
    if (conn_ == nullptr)
        throw EDBEngineError(0, "Out of memory while connecting to PostgreSQL");
    if (PQstatus(conn_) != CONNECTION_OK) {
        std::string message = Utf8ToAnsi(Trim(PQerrorMessage(conn_)));
        PQfinish(conn_);
        throw EDBEngineError(0, message);
    }
    PQsetNoticeProcessor(conn_, IgnoreNotice, nullptr);
}

TPostgresConnection::~TPostgresConnection() {
    // The server rolls back an open transaction when the session ends.
    PQfinish(conn_);
}

std::unique_ptr<TDbStatement> TPostgresConnection::Prepare(const AnsiString& sql) {
    TEngineSql engineSql = dialect_.Translate(AnsiToUtf8(sql));
    std::string name = "vt_" + std::to_string(++statementCount_);
    CheckResult(
        PQprepare(conn_, name.c_str(), engineSql.Text.c_str(), engineSql.ParamCount, nullptr),
        conn_);
    return std::make_unique<TPostgresStatement>(sql, conn_, name, std::move(engineSql));
}

void TPostgresConnection::Commit() {
    // A COMMIT that fails ends the transaction on the server as well; the server answers a COMMIT
    // of an aborted transaction with a rollback instead of an error.
    TResultPtr result = CheckResult(PQexec(conn_, "COMMIT"), conn_);
    if (std::string_view(PQcmdStatus(result.get())) == "ROLLBACK")
        throw EDBEngineError(0, "The transaction was rolled back instead of committed");
}

// Asked once the statement's savepoint is rolled back: an aborted transaction, a closed
// connection or none at all can no longer commit what ran before the statement.
bool TPostgresConnection::HoldsTransaction(const std::exception&) const {
    if (PQstatus(conn_) != CONNECTION_OK)
        return false;
    PGTransactionStatusType status = PQtransactionStatus(conn_);
    return status == PQTRANS_INTRANS || status == PQTRANS_ACTIVE;
}

void TPostgresConnection::ExecuteDirect(std::string_view sql) {
    CheckResult(PQexec(conn_, std::string(sql).c_str()), conn_);
}
