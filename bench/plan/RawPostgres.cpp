// TRawPostgresConnection: the engine-only connection on libpq.
#include "bench/plan/RawConnection.h"

#include "platform/db/PostgresConnect.h"
#include "platform/db/ValueText.h"

#include <libpq-fe.h>
#include <stdexcept>

namespace {

using TResultPtr = std::unique_ptr<PGresult, decltype(&PQclear)>;

void IgnoreNotice(void*, const char*) {}

class TRawPostgresConnection : public TRawConnection {
public:
    TRawPostgresConnection(const std::string& connInfo, const std::string& user,
                           const std::string& password, const std::string& databaseName)
        : conn_(ConnectPostgres(connInfo, user, password, databaseName)) {
        PQsetNoticeProcessor(conn_, IgnoreNotice, nullptr);
    }
    ~TRawPostgresConnection() override { PQfinish(conn_); }

    void Run(const std::string& sql) override { Check(PQexec(conn_, sql.c_str()), sql); }

    // A DELETE would leave the rows of every earlier run behind as dead tuples in the table and
    // its keys until a vacuum, so that each later run inserts into a larger table than the first.
    void EmptyTable(const std::string& table) override { Run("TRUNCATE " + table); }

    int64_t Number(const std::string& sql) override {
        TResultPtr result = Check(PQexec(conn_, sql.c_str()), sql);
        return PQntuples(result.get()) > 0 ? std::stoll(PQgetvalue(result.get(), 0, 0)) : 0;
    }

    int Prepare(std::string_view sql) override {
        std::string name = "r";
        name += std::to_string(++prepared_);
        std::string text(sql);
        Check(PQprepare(conn_, name.c_str(), text.c_str(), 0, nullptr), text);
        names_.push_back(std::move(name));
        return static_cast<int>(names_.size() - 1);
    }

    // Inside a transaction a failing statement would abort the whole transaction, so there each
    // statement runs under a savepoint, as the database layer runs it.
    bool Execute(int handle, const std::vector<TTraceValueView>& values, uint32_t rows) override {
        if (inTransaction_)
            Run("SAVEPOINT vt_statement");
        bool ok = ExecutePrepared(names_[static_cast<size_t>(handle)], values, rows);
        if (inTransaction_ && !ok)
            Run("ROLLBACK TO SAVEPOINT vt_statement");
        if (inTransaction_)
            Run("RELEASE SAVEPOINT vt_statement");
        return ok;
    }

    void Finalize(int handle) override { Run("DEALLOCATE " + names_[static_cast<size_t>(handle)]); }

    void Begin() override {
        Run("BEGIN");
        inTransaction_ = true;
    }
    void Commit() override { End("COMMIT"); }
    void Rollback() override { End("ROLLBACK"); }

private:
    TResultPtr Check(PGresult* raw, const std::string& sql) {
        TResultPtr result(raw, &PQclear);
        ExecStatusType status = PQresultStatus(result.get());
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
            throw std::runtime_error(std::string(PQerrorMessage(conn_)) + ": " + sql);
        return result;
    }

    void End(const std::string& sql) {
        inTransaction_ = false;
        Run(sql);
    }

    // Every value travels as text, in the forms the database layer sends.
    bool ExecutePrepared(const std::string& name, const std::vector<TTraceValueView>& values,
                         uint32_t rows) {
        texts_.resize(values.size());
        pointers_.assign(values.size(), nullptr);
        for (size_t i = 0; i < values.size(); ++i) {
            switch (values[i].Kind) {
            case TTraceValue::Null:
                continue;
            case TTraceValue::Integer:
                texts_[i] = std::to_string(values[i].Integer);
                break;
            case TTraceValue::Float:
                texts_[i] = SqlFloatText(values[i].Float);
                break;
            case TTraceValue::Text:
                texts_[i].assign(values[i].Text);
                break;
            }
            pointers_[i] = texts_[i].c_str();
        }
        TResultPtr result(PQexecPrepared(conn_, name.c_str(), static_cast<int>(values.size()),
                                         pointers_.data(), nullptr, nullptr, 0),
                          &PQclear);
        ExecStatusType status = PQresultStatus(result.get());
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
            return false;
        ReadRows(result.get(), rows);
        return true;
    }

    void ReadRows(const PGresult* result, uint32_t rows) {
        int count = std::min(PQntuples(result), static_cast<int>(rows));
        for (int row = 0; row < count; ++row)
            for (int column = 0; column < PQnfields(result); ++column)
                if (!PQgetisnull(result, row, column))
                    checksum_ +=
                        PQgetlength(result, row, column) + *PQgetvalue(result, row, column);
    }

    PGconn* conn_;
    std::vector<std::string> names_;
    std::vector<std::string> texts_;
    std::vector<const char*> pointers_;
    int prepared_ = 0;
    bool inTransaction_ = false;
    double checksum_ = 0;
};

} // namespace

std::unique_ptr<TRawConnection> ConnectRawPostgres(const std::string& connInfo,
                                                   const std::string& user,
                                                   const std::string& password,
                                                   const std::string& databaseName) {
    return std::make_unique<TRawPostgresConnection>(connInfo, user, password, databaseName);
}
