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
    // statement runs under a savepoint, as the database layer runs it: savepoint, statement and
    // release go out in one pipeline behind one sync and come back in one reply, and only a
    // failure costs a second round trip, to roll back to the savepoint.
    bool Execute(int handle, const std::vector<TTraceValueView>& values, uint32_t rows) override {
        const std::string& name = names_[static_cast<size_t>(handle)];
        const int count = Bind(values);
        if (!inTransaction_) {
            TResultPtr result(
                PQexecPrepared(conn_, name.c_str(), count, pointers_.data(), nullptr, nullptr, 0),
                &PQclear);
            return ReadRows(result.get(), rows);
        }
        Send(PQenterPipelineMode(conn_));
        Send(PQsendQueryParams(conn_, kSavepoint, 0, nullptr, nullptr, nullptr, nullptr, 0));
        Send(
            PQsendQueryPrepared(conn_, name.c_str(), count, pointers_.data(), nullptr, nullptr, 0));
        Send(PQsendQueryParams(conn_, kRelease, 0, nullptr, nullptr, nullptr, nullptr, 0));
        Send(PQpipelineSync(conn_));
        TResultPtr savepoint = NextCommandResult();
        TResultPtr statement = NextCommandResult();
        TResultPtr release = NextCommandResult();
        TResultPtr sync(PQgetResult(conn_), &PQclear);
        Send(PQexitPipelineMode(conn_));
        if (!Succeeded(savepoint.get()))
            throw std::runtime_error(std::string(PQerrorMessage(conn_)) + ": " + kSavepoint);
        const bool ok = ReadRows(statement.get(), rows);
        if (!ok)
            Run(std::string("ROLLBACK TO SAVEPOINT vt_statement; ") + kRelease);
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

    void Send(int sent) {
        if (sent != 1)
            throw std::runtime_error(PQerrorMessage(conn_));
    }

    // The result of the next command of a pipeline, and the null result that ends it.
    TResultPtr NextCommandResult() {
        TResultPtr result(PQgetResult(conn_), &PQclear);
        TResultPtr end(PQgetResult(conn_), &PQclear);
        return result;
    }

    static bool Succeeded(const PGresult* result) {
        ExecStatusType status = PQresultStatus(result);
        return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    }

    // Every value travels as text, in the forms the database layer sends; the number of values.
    int Bind(const std::vector<TTraceValueView>& values) {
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
        return static_cast<int>(values.size());
    }

    // Reads every column of the first `rows` rows of a result; false for a failure.
    bool ReadRows(const PGresult* result, uint32_t rows) {
        if (!Succeeded(result))
            return false;
        int count = std::min(PQntuples(result), static_cast<int>(rows));
        for (int row = 0; row < count; ++row)
            for (int column = 0; column < PQnfields(result); ++column)
                if (!PQgetisnull(result, row, column))
                    checksum_ +=
                        PQgetlength(result, row, column) + *PQgetvalue(result, row, column);
        return true;
    }

    static constexpr char kSavepoint[] = "SAVEPOINT vt_statement";
    static constexpr char kRelease[] = "RELEASE SAVEPOINT vt_statement";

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
