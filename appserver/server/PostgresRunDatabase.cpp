// The batch server's database on PostgreSQL, whose queue several servers share.
#include "appserver/server/RunDatabase.h"

#include "platform/db/PostgresConnect.h"
#include "platform/rtl/AnsiString.h"

#include <libpq-fe.h>
#include <stdexcept>

namespace {

// Runs statements over a single libpq connection that the object opens in its constructor and
// closes in its destructor. Exec revives a broken connection if it can, sends the statement with
// its parameters apart from the SQL text, and copies the answer into rows of its own. A failure at
// any of these steps surfaces as an exception with the engine's message.
class TPostgresRunDatabase : public TRunDatabase {
public:
    TPostgresRunDatabase(const std::string& connInfo, const std::string& user,
                         const std::string& password, const std::string& database)
        : conn_(ConnectPostgres(connInfo, user, password, database)) {}
    ~TPostgresRunDatabase() override { PQfinish(conn_); }

    TEngine Engine() const override { return TEngine::Postgres; }

    std::vector<TRow> Exec(const std::string& sql, const std::vector<TValue>& params) override {
        // A connection that a restart of the database server broke is made again, so that the
        // server goes on once the database is back; until then every statement fails.
        if (PQstatus(conn_) == CONNECTION_BAD)
            PQreset(conn_);
        // libpq reads a null pointer as SQL NULL. The pointers borrow the texts in params, which
        // must stay unchanged until the call returns.
        std::vector<const char*> values;
        for (const TValue& value : params)
            values.push_back(value ? value->c_str() : nullptr);
        // Without parameter types the database infers them from the statement; the final 0 asks
        // for results as text. The unique_ptr frees the result on the throwing path too.
        std::unique_ptr<PGresult, void (*)(PGresult*)> result(
            PQexecParams(conn_, sql.c_str(), static_cast<int>(values.size()), nullptr,
                         values.data(), nullptr, nullptr, 0),
            PQclear);
        const ExecStatusType status = PQresultStatus(result.get());
        // A query that finds no rows still answers PGRES_TUPLES_OK; PGRES_COMMAND_OK is for
        // statements that return none, which give an empty vector.
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
            throw std::runtime_error(Trim(PQerrorMessage(conn_)));
        std::vector<TRow> rows;
        for (int r = 0; r < PQntuples(result.get()); ++r) {
            TRow& row = rows.emplace_back();
            // PQgetvalue gives an empty string for NULL, so only PQgetisnull can tell the two
            // apart.
            for (int c = 0; c < PQnfields(result.get()); ++c)
                row.push_back(PQgetisnull(result.get(), r, c)
                                  ? std::nullopt
                                  : TValue(PQgetvalue(result.get(), r, c)));
        }
        return rows;
    }

private:
    PGconn* conn_;
};

} // namespace

std::unique_ptr<TRunDatabase> OpenPostgresRunDatabase(const std::string& connInfo,
                                                      const std::string& user,
                                                      const std::string& password,
                                                      const std::string& database) {
    return std::make_unique<TPostgresRunDatabase>(connInfo, user, password, database);
}
