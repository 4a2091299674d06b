// A PostgreSQL alias that names no host reaches a local server over its Unix-domain socket, in
// the directory the client library takes by default (PGHOST, else its built-in directory), on
// the native driver and through the ODBC driver; one that names a socket directory as its host
// goes there, and one that names an address goes over TCP.
#include "platform/db/Connect.h"
#include "platform/db/Param.h"
#include "platform/db/RowBuffer.h"
#include "tests/platform/db/DbFixture.h"
#include "tests/support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace {

// How the server sees the connection: "socket" or "tcp".
std::string Link(TDbConnection& connection) {
    std::unique_ptr<TDbStatement> statement = connection.Prepare(
        "SELECT CASE WHEN inet_server_addr() IS NULL THEN 'socket' ELSE 'tcp' END AS LINK");
    statement->Execute(TParams());
    TRowBuffer row;
    EXPECT_TRUE(statement->Fetch(row));
    return row.Value(0).AsString();
}

struct TLinkCase {
    const char* Name;
    TDriverKind Driver;
    // The alias's ConnInfo or ConnectionString; "{socket}", "{host}" and "{port}" are the
    // server's socket directory, address and port.
    std::string Where;
    bool PgHostIsSocket; // PGHOST names the socket directory, else it is unset
    const char* Expected;
};

void PrintTo(const TLinkCase& c, std::ostream* out) {
    *out << c.Name;
}

const TLinkCase kCases[] = {
    {"NativeWithoutHost", TDriverKind::Postgres, "port={port}", true, "socket"},
    {"NativeSocketDirectory", TDriverKind::Postgres, "host={socket} port={port}", false, "socket"},
    {"NativeAddress", TDriverKind::Postgres, "host={host} port={port}", true, "tcp"},
    {"OdbcWithoutServer", TDriverKind::Odbc, "Driver={PostgreSQL Unicode};Port={port}", true,
     "socket"},
    {"OdbcSocketDirectory", TDriverKind::Odbc,
     "Driver={PostgreSQL Unicode};Server={socket};Port={port}", false, "socket"},
};

std::string Filled(std::string text, const TPgServer& server, const std::string& socket) {
    for (const auto& [marker, value] : {std::pair<std::string, std::string>{"{socket}", socket},
                                        {"{host}", server.Host},
                                        {"{port}", server.Port}}) {
        for (size_t at = text.find(marker); at != std::string::npos;
             at = text.find(marker, at + value.size()))
            text.replace(at, marker.size(), value);
    }
    return text;
}

class UnixSocket : public testing::TestWithParam<TLinkCase> {};

TEST_P(UnixSocket, ReachesTheServerTheWayTheAliasSays) {
    const TLinkCase& c = GetParam();
    const TEngine engine = c.Driver == TDriverKind::Odbc ? TEngine::Odbc : TEngine::Postgres;
    if (std::string why = EngineUnavailable(engine); !why.empty())
        GTEST_SKIP() << why;
    const char* directory = std::getenv("VANTREL_TEST_PGDIR");
    if (directory == nullptr)
        GTEST_SKIP() << "the test server's directory is not known (run through scripts/test)";
    const std::string socket = std::string(directory) + "/socket";
    const TPgServer server = *TestPgServer();
    TScopedEnv pgHost("PGHOST",
                      c.PgHostIsSocket ? std::optional<std::string>(socket) : std::nullopt);

    TAlias alias;
    alias.Driver = c.Driver;
    alias.Dialect = "POSTGRESQL";
    (c.Driver == TDriverKind::Odbc ? alias.ConnectionString : alias.ConnInfo) =
        Filled(c.Where, server, socket);
    std::unique_ptr<TDbConnection> connection =
        ConnectDatabase(alias, {server.User, server.Password, "postgres"});
    EXPECT_EQ(Link(*connection), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Aliases, UnixSocket, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<TLinkCase>& info) {
                             return std::string(info.param.Name);
                         });

} // namespace
