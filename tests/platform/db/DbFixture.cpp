// TDbFixture: a company and a system database on one engine, with the hive aliases that reach them.
#include "tests/platform/db/DbFixture.h"

#include "platform/db/PostgresTextConnection.h"
#include "platform/db/SqliteTextConnection.h"
#include "platform/os/Files.h"
#include "platform/rtl/Exceptions.h"
#include "tests/support/HiveText.h"
#include "tests/support/OdbcDriverFile.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>

namespace {

// The plan, master and user rows of the company database.
const char kCompanyRows[] = R"SQL(
INSERT INTO MRPTA (TA001, TA002, TA003, TA004, COMPANY) VALUES
 ('P1', 'A100', 'M', 'D1', 'TA-C'), ('P1', 'A200', 'M', 'D1', 'TA-C'),
 ('P1', 'B100', 'S', 'D2', 'TA-C'), ('P1', 'B200', 'S', 'D2', 'TA-C'),
 ('P2', 'A100', 'M', 'D9', 'TA-C');
INSERT INTO MRPTB (TB001, TB002, TB003, TB005, TB006, TB007, TB008, TB009, TB010, TB011, TB012,
 TB013, TB014, TB015, TB016, TB017, TB018, TB019, TB021, TB022, TB025, TB026, TB029, COMPANY)
VALUES
 ('P1', 'A100', '0001', '20040105', 10, 1.5, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0.25, 'W1', 5, 'G1', 'Group one', 'N', 'TB-C'),
 ('P1', 'A100', '0002', '20040105', 11, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 'W1', 3, 'G1', 'Group one', 'N', 'TB-C'),
 ('P1', 'A100', '0003', '20040210', 12, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 'W1', 7, 'G1', 'Group one', 'N', 'TB-C'),
 ('P1', 'A100', '0004', '20040215', 13, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 'W1', 2, 'G1', 'Group one', 'Y', 'TB-C'),
 ('P1', 'A200', '0001', '20040120', 20, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 'W2', 4, 'G2', 'Group two', 'N', 'TB-C'),
 ('P1', 'B100', '0001', '20040110', 30, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 'W3', 6, 'G1', 'Group one', 'N', 'TB-C'),
 ('P1', 'B200', '0001', '20040301', 40, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 'W4', 8, '', '', 'N', 'TB-C'),
 ('P2', 'A100', '0001', '20040105', 50, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 'W1', 9, 'G1', 'Group one', 'N', 'TB-C');
INSERT INTO INVMB (MB001, MB004, MB005, MB006, MB010, MB011, MB017, MB068) VALUES
 ('A100', 'PCS', 'C1', 'D1', 'A100', '01', 'S1', 'L1'), ('A200', 'KG', 'C2', 'D1', 'A200', '01', 'S2', 'L2'),
 ('B100', 'PCS', 'C1', 'D2', 'B100', '01', 'S3', 'L3'), ('B200', 'SET', 'C1', 'D2', 'B200', '01', 'S4', 'L4');
INSERT INTO KBMMA (MA001, MA005, MA029) VALUES ('A100', 'J1', 'K1'), ('A200', 'J1', 'K2'), ('B100', 'J2', 'K1');
INSERT INTO KBMMJ (MJ001, MJ003) VALUES ('J1', 'Line 1'), ('J2', 'Line 2');
INSERT INTO BOMMC (MC001, MC005) VALUES ('A100', 'R1'), ('B100', 'R2');
INSERT INTO INVMA (MA001, MA002, MA003) VALUES ('1', 'C1', 'Cat one'), ('1', 'C2', 'Cat two'), ('2', 'D1', 'Dept one');
INSERT INTO BOMMF (MF001, MF002, MF003, MF009, MF010, MF019, MF023, MF024, MF025, MF026) VALUES
 ('A100', '01', '0001', 2, 3, 4, '*', 5, 6, 7), ('A100', '01', '0002', 1, 1, 1, '*', 1, 1, 1),
 ('A100', '01', '0003', 100, 100, 100, 'X', 100, 100, 100);
INSERT INTO ADMMF (MF001, MF002, MF004) VALUES ('U01', 'User one', 'G01');
INSERT INTO MRPXG (XG001, XG002, XG003, XG019, XG020, FLAG) VALUES ('P9', 'Z999', '20040101', '1', 'G9', 999);
)SQL";

// The message and case rows of the system database.
const char kSystemRows[] = R"SQL(
INSERT INTO MSGCHT (TYPE, ID, MSG) VALUES ('B', '100016', '未指定SQL命令'), ('B', '100017', '无符合的信息!!');
INSERT INTO QVMMC (MC001, MC003, MC004, MC005) VALUES ('01', 'CaseAuditor.Class1', 'C2', 'C1');
)SQL";

// One of the suite's schema scripts, examples/schema/<name>.sql.
std::string SchemaScript(const std::string& name) {
    // MakeSqlite and MakePostgres append their row inserts to this text, so tables and rows run as
    // one script and a table must be created here before its INSERT is reached.
    return ReadFileBytes(std::string(VANTREL_SOURCE_DIR) + "/examples/schema/" + name + ".sql");
}

// An unset variable and an empty one both come back as "", which lets TestPgServer test for either
// with empty(). The null check comes first because a std::string must not be built from a null
// pointer.
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

// User and password are left out on purpose of the caller: ConnectTestPg passes them as separate
// arguments, and the hive alias that stores this text gets them from SetLogin instead.
std::string PgConnInfo(const TPgServer& server) {
    return "host=" + server.Host + " port=" + server.Port;
}

// The connection is a temporary that ends with the statement, so it is gone before a test opens
// the same file. A runtime error is thrown again with the file in front, since a bare SQL error
// would not tell which of the fixture's scripts failed.
void RunSqliteScript(const std::string& file, const std::string& script) {
    try {
        OpenSqliteTextConnection(file)->ExecScript(script);
    } catch (const std::runtime_error& e) {
        throw std::runtime_error("fixture script on " + file + ": " + e.what());
    }
}

// Works as RunSqliteScript does, on a server database. The short-lived connection matters here
// too: the one that creates a database is closed before the next step connects to the new one.
void RunPgScript(const TPgServer& server, const std::string& database, const std::string& script) {
    try {
        ConnectTestPg(server, database)->ExecScript(script);
    } catch (const std::runtime_error& e) {
        throw std::runtime_error("fixture script on " + database + ": " + e.what());
    }
}

// The process id keeps test programs that run side by side apart, the counter keeps the fixtures
// of one process apart: process 4711 gets "4711_1", then "4711_2". The result holds digits and an
// underscore, so it can follow "vt_db_" in SQL without quotes.
std::string UniqueName() {
    static std::atomic<int> counter{0};
    return std::to_string(getpid()) + "_" + std::to_string(++counter);
}

} // namespace

// AliasName builds the alias from this text, so a changed spelling must be changed in the keys of
// WriteHive as well. The switch has no default label, which lets a compiler warn when TEngine
// gains a value without a case; Odbc leaves the switch for the final return.
std::string EngineName(TEngine engine) {
    switch (engine) {
    case TEngine::Sqlite:
        return "Sqlite";
    case TEngine::Postgres:
        return "Postgres";
    case TEngine::Odbc:
        break;
    }
    return "Odbc";
}

// The environment is read anew on each call. Host, port and user must all be set for a server to
// count as present; the password may be empty.
std::optional<TPgServer> TestPgServer() {
    TPgServer server{Env("VANTREL_TEST_PGHOST"), Env("VANTREL_TEST_PGPORT"),
                     Env("VANTREL_TEST_PGUSER"), Env("VANTREL_TEST_PGPASSWORD")};
    if (server.Host.empty() || server.Port.empty() || server.User.empty())
        return std::nullopt;
    return server;
}

std::unique_ptr<TTextConnection> ConnectTestPg(const TPgServer& server,
                                               const std::string& database) {
    return OpenPostgresTextConnection(PgConnInfo(server), server.User, server.Password, database);
}

// SQLite needs nothing from outside, both other engines need the server, and ODBC needs its driver
// file on top. A test must ask this before it builds a TDbFixture for a server engine, because
// MakePostgres dereferences TestPgServer() without a check of its own.
std::string EngineUnavailable(TEngine engine) {
    if (engine == TEngine::Sqlite)
        return "";
    if (!TestPgServer())
        return "no PostgreSQL server: run the tests through scripts/test (VANTREL_TEST_PG* unset)";
    if (engine == TEngine::Odbc && OdbcDriverFile().empty())
        return "the PostgreSQL ODBC driver (odbc-postgresql) is not installed";
    return "";
}

// The members are complete before the body runs: directory_ already names the temporary directory,
// and registry_ has done its work on VANTREL_REGISTRY, so the value that WriteHive sets afterwards
// stays in force.
TDbFixture::TDbFixture(TEngine engine, bool qualified) : engine_(engine), qualified_(qualified) {
    WriteHive();
    if (engine_ == TEngine::Sqlite)
        MakeSqlite();
    else
        MakePostgres();
}

// On SQLite there is nothing to drop, as the database files lie in the fixture's own directory. On
// a server the database would outlive the test. No exception may leave a destructor, so a failed
// drop is swallowed.
TDbFixture::~TDbFixture() {
    if (engine_ != TEngine::Sqlite) {
        // Dropping may fail only when the server is gone; the test has reported that already.
        try {
            // The statement runs in "postgres" because PostgreSQL refuses to drop the database a
            // session is connected to. FORCE ends sessions that a test left open, which would
            // otherwise make the drop fail.
            RunPgScript(*TestPgServer(), "postgres",
                        "DROP DATABASE IF EXISTS " + loginDatabase_ + " WITH (FORCE)");
        } catch (const std::exception&) {
        }
    }
}

std::string TDbFixture::AliasName() const {
    return "Vt" + EngineName(engine_);
}

// Qualified, the company goes to COMP01.db and the system tables to VTSYS.db. Unqualified,
// loginDatabase_ is COMP01 too, so both paths are the same file and the second script adds its
// tables to those of the first.
void TDbFixture::MakeSqlite() {
    std::string company = IncludeTrailingPathDelimiter(directory_) + "COMP01.db";
    RunSqliteScript(company, SchemaScript("sqlite-company") + kCompanyRows);
    loginDatabase_ = qualified_ ? "VTSYS" : "COMP01";
    std::string system = IncludeTrailingPathDelimiter(directory_) + loginDatabase_ + ".db";
    RunSqliteScript(system, SchemaScript("sqlite-system") + kSystemRows);
}

void TDbFixture::MakePostgres() {
    TPgServer server = *TestPgServer();
    // The name is stored before the database exists, so that the later steps, SetLogin and the
    // destructor all refer to the same one.
    loginDatabase_ = "vt_db_" + UniqueName();
    // A session needs an existing database, hence the detour through "postgres" to create the new
    // one.
    RunPgScript(server, "postgres", "CREATE DATABASE " + loginDatabase_);
    std::string company = SchemaScript("postgresql-company") + kCompanyRows;
    std::string system = SchemaScript("postgresql-system") + kSystemRows;
    // The table names in the INSERT texts have no schema, so search_path decides where they land.
    // It must go back to public before the system script, which follows in the same session;
    // otherwise the system tables would be looked up and created in COMP01.
    if (qualified_)
        company = "CREATE SCHEMA COMP01; SET search_path TO COMP01;\n" + company +
                  "\nSET search_path TO public;\n";
    RunPgScript(server, loginDatabase_, company + system);
}

// The aliases carry neither login nor database name; both come from SetLogin. That is why this can
// run before loginDatabase_ is known.
void TDbFixture::WriteHive() const {
    const std::string aliases = std::string(kAliasesKey) + "\\";
    THiveText hive;
    hive.Key(aliases + "VtSqlite").Value("Driver", "SQLITE").Value("Path", directory_);
    // An alias to a directory that the fixture does not create, for tests of a path that cannot be
    // opened.
    hive.Key(aliases + "VtNoDirectory")
        .Value("Driver", "SQLITE")
        .Value("Path", directory_ + "/missing");
    // Without a server the two server aliases are absent from the hive, while the SQLite ones are
    // written regardless.
    if (std::optional<TPgServer> server = TestPgServer()) {
        hive.Key(aliases + "VtPostgres")
            .Value("Driver", "POSTGRESQL")
            .Value("ConnInfo", PgConnInfo(*server));
        // ODBC does not tell which database is behind the driver, so the alias names the SQL
        // dialect itself.
        hive.Key(aliases + "VtOdbc")
            .Value("Driver", "ODBC")
            .Value("Dialect", "POSTGRESQL")
            .Value("ConnectionString", "Driver=" + OdbcDriverFile() + ";Server=" + server->Host +
                                           ";Port=" + server->Port);
    }
    std::string path = hive.WriteTo(IncludeTrailingPathDelimiter(directory_) + "system.reg");
    // The 1 overwrites a value that is already set. setenv copies the text, so path may go out of
    // scope afterwards.
    setenv("VANTREL_REGISTRY", path.c_str(), 1);
}

// Clearing first makes a second call replace the lines instead of adding to them. Without a server
// the user is "sa" with an empty password; with one, SQLite gets the server's login as well.
// DATABASE NAME is the login's default database, so in a qualified SQLite fixture it is VTSYS and
// not COMP01.
void TDbFixture::SetLogin(TDatabase& database) const {
    std::optional<TPgServer> server = TestPgServer();
    database.Params().Clear();
    database.Params().Add("USER NAME=" + (server ? server->User : std::string("sa")));
    database.Params().Add("PASSWORD=" + (server ? server->Password : std::string()));
    database.Params().Add("DATABASE NAME=" + loginDatabase_);
}

// The component has no owner, so the returned pointer alone keeps it alive. The prompt is off
// because SetLogin supplies the login. The fixture must outlive the component, since its
// destructor takes the database away.
std::unique_ptr<TDatabase> TDbFixture::NewDatabase(const AnsiString& databaseName) const {
    auto database = std::make_unique<TDatabase>(nullptr);
    database->SetDatabaseName(databaseName);
    database->SetAliasName(AliasName());
    database->SetLoginPrompt(false);
    SetLogin(*database);
    return database;
}

// Works line by line. A newline is added just when there is text before it, so blank lines at the
// start vanish while later ones stay: "\n select a \n  from $$T" with prefix "COMP01.." gives
// "select a\nfrom COMP01..T".
std::string ResolvePrefix(const std::string& sql, const std::string& prefix) {
    std::string resolved;
    size_t start = 0;
    // The <= lets a text that ends in a newline yield its last, empty line, so "a\n" keeps its
    // newline. An empty text takes one pass and stays empty.
    while (start <= sql.size()) {
        size_t end = sql.find('\n', start);
        if (end == std::string::npos)
            end = sql.size();
        std::string line = sql.substr(start, end - start);
        // The search goes on behind the inserted prefix, so text in the prefix is not taken for a
        // marker. With an empty prefix it goes on at the same place, and "$$$$" loses both
        // markers. Literals get no special treatment.
        for (size_t at = line.find("$$"); at != std::string::npos;
             at = line.find("$$", at + prefix.size()))
            line.replace(at, 2, prefix);
        if (!resolved.empty())
            resolved += '\n';
        resolved += Trim(line);
        start = end + 1;
    }
    return resolved;
}
