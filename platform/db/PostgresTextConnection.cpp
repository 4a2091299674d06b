// OpenPostgresTextConnection: a text connection to a PostgreSQL database.
#include "platform/db/PostgresTextConnection.h"

#include "platform/db/PostgresConnect.h"
#include "platform/rtl/AnsiString.h"

#include <libpq-fe.h>
#include <stdexcept>

namespace {

using TResult = std::unique_ptr<PGresult, void (*)(PGresult*)>;

// Runs SQL over one libpq connection, with parameters and results passed as text. Exec and
// ExecScript both go the same way: reset a broken connection, send the text and wait, then pass
// the reply through Checked, which takes ownership of it and turns a failure into
// std::runtime_error. Exec builds its rows while that reply is still held. The connection is owned
// from construction until the destructor finishes it.
class TPostgresTextConnection : public TTextConnection {
public:
    TPostgresTextConnection(const std::string& connInfo, const std::string& user,
                            const std::string& password, const std::string& database)
        : conn_(ConnectPostgres(connInfo, user, password, database)) {}
    ~TPostgresTextConnection() override { PQfinish(conn_); }

    TEngine Engine() const override { return TEngine::Postgres; }

    // The engine takes the $N parameters as they are, and checks their values' count itself.
    std::vector<TRow> Exec(const std::string& sql, const std::vector<TValue>& params) override {
        ResetWhenBad();
        std::vector<const char*> values;
        values.reserve(params.size());
        // The pointers lead into params, which stays alive through the blocking call below. A null
        // pointer sends SQL NULL, while an empty string stays an empty text.
        for (const TValue& value : params)
            values.push_back(value ? value->c_str() : nullptr);
        TResult result = Checked(PQexecParams(conn_, sql.c_str(), static_cast<int>(values.size()),
                                              nullptr, values.data(), nullptr, nullptr, 0));
        std::vector<TRow> rows;
        for (int r = 0; r < PQntuples(result.get()); ++r) {
            TRow& row = rows.emplace_back();
            // PQgetvalue gives an empty string for NULL too, so PQgetisnull has to be asked first.
            for (int c = 0; c < PQnfields(result.get()); ++c)
                row.push_back(PQgetisnull(result.get(), r, c)
                                  ? std::nullopt
                                  : TValue(PQgetvalue(result.get(), r, c)));
        }
        return rows;
    }

    void ExecScript(const std::string& script) override {
        ResetWhenBad();
        // PQexec accepts several statements in one text but returns only the last result, or the
        // error that stopped it.
        Checked(PQexec(conn_, script.c_str()));
    }

private:
    // A connection that a restart of the database server broke is made again, so that its
    // owner goes on once the database is back; until then every statement fails.
    void ResetWhenBad() {
        // PQstatus knows only a break that libpq has already met, so the command that meets it
        // still fails and the next one resets. A failed reset shows as that command's error.
        if (PQstatus(conn_) == CONNECTION_BAD)
            PQreset(conn_);
    }

    TResult Checked(PGresult* reply) const {
        // Owned before the checks, so that a throw frees it too. A null reply has the status
        // PGRES_FATAL_ERROR and raises.
        TResult result(reply, PQclear);
        const ExecStatusType status = PQresultStatus(result.get());
        if (status == PGRES_EMPTY_QUERY)
            throw std::runtime_error("the SQL text holds no statement");
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
            throw std::runtime_error(Trim(PQerrorMessage(conn_)));
        return result;
    }

    PGconn* conn_;
};

} // namespace

std::unique_ptr<TTextConnection> OpenPostgresTextConnection(const std::string& connInfo,
                                                            const std::string& user,
                                                            const std::string& password,
                                                            const std::string& database) {
    return std::make_unique<TPostgresTextConnection>(connInfo, user, password, database);
}
