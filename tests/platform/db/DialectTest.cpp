// The dialect translation, construct by construct, and the parameter markers of SQL texts.
#include "platform/db/MssqlDialect.h"
#include "platform/db/PostgresDialect.h"
#include "platform/db/Query.h"
#include "platform/db/SqliteDialect.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// Column lists of the few tables the join cases name; VTSYS stands for the login's database.
TSqliteSchemaAccess TestSchema() {
    // Static, because the second lambda reads the map after this function has returned; a static
    // local can be used there without a capture.
    static const std::map<std::string, std::set<std::string>> kColumns = {
        {"MRPTA", {"TA001", "TA002"}},
        {"KBMMA", {"MA001", "MA005", "MA029"}},
        {"INVMA", {"MA001", "MA002", "MA003"}},
    };
    // "main" is SQLite's own name for the database a connection was opened on, so a table of the
    // login's database is reached through it. Other qualifiers pass through unchanged:
    // COMP01..INVMB becomes COMP01.INVMB, while VTSYS..MSGCHT becomes main.MSGCHT.
    return {[](const std::string& qualifier) { return qualifier == "VTSYS" ? "main" : qualifier; },
            [](const std::string&, const std::string& table, const std::string& column) {
                // A table missing from the map counts as having no such column. Names are compared
                // exactly, so the cases must spell tables and columns in upper case as the map
                // does. A join case with another table needs that table's columns added above.
                auto found = kColumns.find(table);
                return found != kColumns.end() && found->second.count(column) > 0;
            }};
}

// One source text and the exact text expected from each dialect, blanks included. The Mssql text
// equals the source except in the parameter case, where the names give way to question marks.
struct TTranslationCase {
    const char* Name;
    const char* Sql;
    const char* Sqlite;
    const char* Postgres;
    const char* Mssql;
};

// TOP leaves its place empty, hence the double blank in " Select  TB006", and its count returns as
// LIMIT at the end of the same SELECT, which for a subquery is before the closing parenthesis. A
// convert with a third argument stays as it is. Parameter names match in any case, so :A and :a
// share number 1. In the ambiguous join MA001 exists in KBMMA and in the later INVMA, so SQLite
// gets K.MA001; MA005 is in KBMMA alone and stays bare, and without the second join MA001 does
// too.
const TTranslationCase kTranslations[] = {
    {"database qualifier", "select * from COMP01..INVMB, VTSYS..MSGCHT",
     "select * from COMP01.INVMB, main.MSGCHT", "select * from COMP01.INVMB, VTSYS.MSGCHT",
     "select * from COMP01..INVMB, VTSYS..MSGCHT"},
    {"qualified column", "update COMP01..MRPXA set FLAG=COMP01..MRPXA.FLAG",
     "update COMP01.MRPXA set FLAG=COMP01.MRPXA.FLAG",
     "update COMP01.MRPXA set FLAG=COMP01.MRPXA.FLAG",
     "update COMP01..MRPXA set FLAG=COMP01..MRPXA.FLAG"},
    {"literals and comments stay",
     "select 'COMP01..X TOP 1 :P' from T -- TOP 2 :B\n/* @@version */",
     "select 'COMP01..X TOP 1 :P' from T -- TOP 2 :B\n/* @@version */",
     "select 'COMP01..X TOP 1 :P' from T -- TOP 2 :B\n/* @@version */",
     "select 'COMP01..X TOP 1 :P' from T -- TOP 2 :B\n/* @@version */"},
    {"top", " Select TOP 1 TB006 From MRPTB ORDER BY TB005 ",
     " Select  TB006 From MRPTB ORDER BY TB005  LIMIT 1",
     " Select  TB006 From MRPTB ORDER BY TB005  LIMIT 1",
     " Select TOP 1 TB006 From MRPTB ORDER BY TB005 "},
    {"top in a subquery", "select a from T where b=(select distinct top (2) c from U)",
     "select a from T where b=(select distinct  c from U LIMIT 2)",
     "select a from T where b=(select distinct  c from U LIMIT 2)",
     "select a from T where b=(select distinct top (2) c from U)"},
    {"version", " select SQLVERSION=@@version ",
     " select 'SQLite ' || sqlite_version() AS SQLVERSION ", " select version() AS SQLVERSION ",
     " select SQLVERSION=@@version "},
    {"version right after a literal", "select x=''@@version",
     "select x='' 'SQLite ' || sqlite_version()", "select x='' version()", "select x=''@@version"},
    {"convert", "FLAG=(convert(int,MRPXA.FLAG))%999+1", "FLAG=(CAST(MRPXA.FLAG AS int))%999+1",
     "FLAG=(CAST(MRPXA.FLAG AS int))%999+1", "FLAG=(convert(int,MRPXA.FLAG))%999+1"},
    {"nested convert", "convert(int, convert(varchar(10), x))",
     "CAST(CAST(x AS varchar(10)) AS int)", "CAST(CAST(x AS varchar(10)) AS int)",
     "convert(int, convert(varchar(10), x))"},
    {"convert with a style", "convert(varchar, d, 112)", "convert(varchar, d, 112)",
     "convert(varchar, d, 112)", "convert(varchar, d, 112)"},
    {"parameters", "a=:A and b=:b and c=:a", "a=?1 and b=?2 and c=?1", "a=$1 and b=$2 and c=$1",
     "a=? and b=? and c=?"},
    {"ON column that a later join makes ambiguous",
     "select * from MRPTA AS A LEFT JOIN KBMMA AS K ON TA002=MA001 LEFT JOIN INVMA AS INV ON "
     "INV.MA001='1' AND INV.MA002=MA005",
     "select * from MRPTA AS A LEFT JOIN KBMMA AS K ON TA002=K.MA001 LEFT JOIN INVMA AS INV ON "
     "INV.MA001='1' AND INV.MA002=MA005",
     "select * from MRPTA AS A LEFT JOIN KBMMA AS K ON TA002=MA001 LEFT JOIN INVMA AS INV ON "
     "INV.MA001='1' AND INV.MA002=MA005",
     "select * from MRPTA AS A LEFT JOIN KBMMA AS K ON TA002=MA001 LEFT JOIN INVMA AS INV ON "
     "INV.MA001='1' AND INV.MA002=MA005"},
    {"ON column without a rival", "select * from MRPTA JOIN KBMMA ON TA002=MA001",
     "select * from MRPTA JOIN KBMMA ON TA002=MA001",
     "select * from MRPTA JOIN KBMMA ON TA002=MA001",
     "select * from MRPTA JOIN KBMMA ON TA002=MA001"},
};

// The same three dialect objects translate all cases in turn, so a case would also show state left
// behind by the one before it.
TEST(Dialect, TranslatesEachConstructForItsEngine) {
    TSqliteDialect sqlite(TestSchema());
    TPostgresDialect postgres(TPlaceholderStyle::Dollar);
    TMssqlDialect mssql;
    for (const TTranslationCase& c : kTranslations) {
        // The comparisons do not stop the loop, so several cases can fail in one run; the trace
        // puts the case's name into each failure message.
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(sqlite.Translate(c.Sql).Text, c.Sqlite);
        EXPECT_EQ(postgres.Translate(c.Sql).Text, c.Postgres);
        EXPECT_EQ(mssql.Translate(c.Sql).Text, c.Mssql);
    }
}

// A plain question mark carries no name or number, so the translation must report which parameter
// belongs at each position. The names :A and :a are one parameter: the count is 2 for three
// markers, and the zero-based list reads 0, 1, 0.
TEST(Dialect, PositionalPlaceholdersNameTheirParameters) {
    TEngineSql sql = TMssqlDialect().Translate("a=:A and b=:B and c=:a");
    EXPECT_EQ(sql.ParamCount, 2);
    EXPECT_EQ(sql.Placeholders, (std::vector<int>{0, 1, 0}));
}

// PostgreSQL folds unquoted names to lower case, so the result's column names must be turned back
// into what the program asks for. An alias gets the spelling of the statement text.
TEST(Dialect, FoldedColumnNamesGetTheStatementsSpelling) {
    TEngineSql sql = TPostgresDialect(TPlaceholderStyle::Dollar)
                         .Translate("select MRPTA.*, SUM(TB007) AS SUM1, x as YMField from MRPTA");
    EXPECT_EQ(sql.ColumnName("sum1"), "SUM1");
    EXPECT_EQ(sql.ColumnName("ymfield"), "YMField");
    // This column comes from MRPTA.*, so the statement holds no spelling for it and the name is
    // put in upper case.
    EXPECT_EQ(sql.ColumnName("ta001"), "TA001");
    // A name with capitals in it cannot have been folded, so it comes back unchanged.
    EXPECT_EQ(sql.ColumnName("Quoted"), "Quoted");
}

// Names holds the expected parameters without the colon, one for each distinct name, in the
// spelling of its first marker.
struct TParamCase {
    const char* Name;
    std::string Sql; // ANSI
    std::vector<std::string> Names;
};

// A later :a joins the earlier :A and adds nothing. Colons inside literals, comments, quoted or
// bracketed names, and the double colon of a cast start no parameter. The double-byte case checks
// that a name of such characters is read whole, and that the same characters inside a literal do
// not upset the scan.
TEST(QueryParams, AreTheMarkersOutsideLiteralsInOrderOfFirstAppearance) {
    const TParamCase cases[] = {
        {"repeated names", "a=:A and b=:b and c=:a", {"A", "b"}},
        {"literals and comments", "x=':Lit' and y=:Y -- :C\n /* :D */ and z=:Z", {"Y", "Z"}},
        {"quoted names", "\"c:a\"=:P and [c:b]=:Q", {"P", "Q"}},
        {"casts and times", "x::int=:X and t='10:30'", {"X"}},
        {"double-byte text", Ansi("名称='时间:A' and 名称=:名称"), {Ansi("名称")}},
        {"the table prefix", "select * from $$MRPTA where TA001=:TA001", {"TA001"}},
    };
    for (const TParamCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The query has neither owner nor database: its parameters are derived from the text alone
        // as soon as SQL is set, so the test needs no engine.
        TQuery query(nullptr);
        query.SQL().SetText(c.Sql);
        std::vector<std::string> names;
        for (int i = 0; i < query.Params().Count(); ++i)
            names.push_back(query.Params()[i].Name());
        EXPECT_EQ(names, c.Names);
    }
}

} // namespace
