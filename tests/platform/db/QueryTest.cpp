// The query component: values and names of fields, record movement, the SQL text and the
// parameters, the databases it finds and the statements it re-uses.
#include "platform/db/Session.h"
#include "platform/rtl/Exceptions.h"
#include "tests/platform/db/EngineTest.h"

#include <optional>

namespace {

using Queries = TEngineTest;

// Sets the database and the text before Open, since Open needs both. The text goes in as given, so
// callers resolve "$$" with Sql() first. The reference returned is the caller's own query, which
// stays open and still has its database attached.
TQuery& OpenQuery(TQuery& query, TDatabase& database, const std::string& sql) {
    query.SetDatabase(&database);
    query.SQL().SetText(sql);
    query.Open();
    return query;
}

// One grouped row gives a field of each kind: integer, double, string, a SUM and a null. The LEFT
// JOIN keeps the MRPTB row even when BOMMC has no match, so MC005 can be null without losing the
// row.
TEST_P(Queries, FieldValuesComeBackByKind) {
    TQuery query(nullptr);
    OpenQuery(query, *Database,
              Sql(" Select MRPTB.FLAG AS I, TB006 AS F, TB001 AS S, SUM(TB022) AS Q, MC005 From "
                  "$$MRPTB AS MRPTB LEFT JOIN $$BOMMC AS BOMMC ON TB002=MC001 Where TB001='P1' "
                  "AND TB002='A200' GROUP BY MRPTB.FLAG,TB006,TB001,MC005"));
    struct {
        const char* Field;
        uint16_t Type;
    } const expected[] = {{"I", varInteger},
                          {"F", varDouble},
                          {"S", varString},
                          {"Q", varDouble},
                          {"MC005", varNull}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.Field);
        EXPECT_EQ(query.FieldByName(e.Field)->Value().Type(), e.Type);
    }
    EXPECT_EQ(query.FieldByName("F")->AsFloat(), 20.0);
    // AsFloat has to agree with the conversion the Variant itself makes, for an integer field as
    // well as for the two doubles.
    for (const char* number : {"I", "F", "Q"})
        EXPECT_EQ(query.FieldByName(number)->AsFloat(),
                  query.FieldByName(number)->Value().AsDouble())
            << number;
    // A null field raises nothing when read as a plain type: it gives 0.0, an empty text or 0.
    // Only Value().Type() or IsNull() tells it from a real zero.
    EXPECT_EQ(query.FieldByName("MC005")->AsFloat(), 0.0);
    EXPECT_EQ(query.FieldByName("MC005")->AsString(), "");
    EXPECT_EQ(query.FieldByName("MC005")->AsInteger(), 0);
}

// SQLite keeps dates as texts; the servers give a date and time back as a date.
TEST_P(Queries, DateParametersTravelAsDatesAndTimes) {
    const TDateTime when =
        CombineDateTime(DatePart(EncodeDate(2004, 2, 29)), EncodeTime(10, 30, 0, 0).Value);
    TQuery query(nullptr);
    query.SetDatabase(Database.get());
    bool sqlite = GetParam() == TEngine::Sqlite;
    // A bare parameter in a select list gives a server nothing to infer its type from, so the CAST
    // states it. SQLite has no date type and returns the text that was bound.
    query.SQL().SetText(sqlite ? "Select :D AS D" : "Select CAST(:D AS TIMESTAMP) AS D");
    query.ParamByName("D")->SetAsDateTime(when);
    query.Open();
    const TField* field = query.FieldByName("D");
    if (sqlite) {
        EXPECT_EQ(field->AsString(), "2004-02-29 10:30:00");
        // The checks below hold only for engines that return a real date; on SQLite the field is a
        // text and its type would not be varDate.
        return;
    }
    EXPECT_EQ(field->Value().Type(), varDate);
    EXPECT_EQ(field->AsDateTime(), when);
}

// PostgreSQL folds unquoted names to lower case, so it would report ymfield for the alias. The
// field still has to be called YMField as written, and the columns that come from MRPTA.* have to
// appear in upper case.
TEST_P(Queries, FieldNamesKeepTheSpellingOfTheStatement) {
    TQuery query(nullptr);
    OpenQuery(query, *Database,
              Sql(" Select MRPTA.*, SubString(TB005,1,6) as YMField From $$MRPTA AS MRPTA "
                  "INNER JOIN $$MRPTB AS MRPTB ON TA001=TB001 AND TA002=TB002"));
    EXPECT_EQ(query.Fields(0)->FieldName(), "TA001");
    EXPECT_EQ(query.Fields(query.FieldCount() - 1)->FieldName(), "YMField");
    // The lookup ignores case and returns the same field object as the access by index. For an
    // unknown name FindField returns null, while FieldByName raises.
    EXPECT_EQ(query.FindField("ymfield"), query.Fields(query.FieldCount() - 1));
    EXPECT_EQ(query.FindField("NOPE"), nullptr);
    EXPECT_THROW(query.FieldByName("NOPE"), EDatabaseError);
}

// A query run again (as the framework runs one per row) and a query given another text show the
// fields of their new result, and a closed query shows none.
TEST_P(Queries, FieldsFollowEachResult) {
    // The second run repeats the first text, the third changes the columns and the fourth goes
    // back. In the third, "c" equals "C" when case is ignored, so the later column becomes "c_1"
    // and both can be found by name.
    struct {
        const char* Sql;
        std::vector<std::string> Fields;
        const char* Absent;
    } const runs[] = {
        {" Select TB001 AS A, TB002 AS B From $$MRPTB", {"A", "B"}, "C"},
        {" Select TB001 AS A, TB002 AS B From $$MRPTB", {"A", "B"}, "C"},
        {" Select TB002 AS B, TB003 AS C, TB005 AS c From $$MRPTB", {"B", "C", "c_1"}, "A"},
        {" Select TB001 AS A, TB002 AS B From $$MRPTB", {"A", "B"}, "C"},
    };
    TQuery query(nullptr);
    query.SetDatabase(Database.get());
    std::string previous;
    for (const auto& run : runs) {
        SCOPED_TRACE(run.Sql);
        // An unchanged text is not set again, so the second run goes through Close, UnPrepare and
        // Open alone, without the reset that a new text brings.
        if (run.Sql != previous)
            query.SQL().SetText(Sql(run.Sql));
        previous = run.Sql;
        query.Close();
        query.UnPrepare();
        query.Open();
        // Stops the test on a wrong count, because the loop below uses the expected names as
        // indexes into the fields.
        ASSERT_EQ(query.FieldCount(), static_cast<int>(run.Fields.size()));
        // Comparing pointers shows that the name lookup leads to the fields of the current result,
        // not to ones left from the run before.
        for (size_t i = 0; i < run.Fields.size(); ++i)
            EXPECT_EQ(query.FieldByName(run.Fields[i]), query.Fields(static_cast<int>(i)));
        EXPECT_EQ(query.FindField(run.Absent), nullptr);
        query.Close();
        EXPECT_EQ(query.FieldCount(), 0);
        EXPECT_EQ(query.FindField(run.Fields[0]), nullptr);
    }
}

TEST_P(Queries, TextsTravelInTheAnsiCodePage) {
    // Holds characters outside ASCII and an apostrophe, which would end a quoted literal if the
    // value were pasted into the SQL instead of being bound.
    const AnsiString text = Ansi("示范公司 O'Neil");
    TQuery insert(nullptr);
    insert.SetDatabase(Database.get());
    insert.SQL().SetText(Sql("INSERT INTO $$MRPXG(XG001,XG002,XG003,XG019,XG020,XG021) "
                             "values('N1','Z1','20040101','1','G1',:XG021)"));
    insert.ParamByName("XG021")->SetAsString(text);
    insert.ExecSQL();
    EXPECT_EQ(insert.RowsAffected(), 1);
    TQuery select(nullptr);
    select.SetDatabase(Database.get());
    select.SQL().SetText(Sql("Select XG021 From $$MRPXG"));
    // A select run through ExecSQL changes no rows, so RowsAffected is 0 although the row inserted
    // above matches it.
    select.ExecSQL();
    EXPECT_EQ(select.RowsAffected(), 0);
    TQuery query(nullptr);
    query.SetDatabase(Database.get());
    // Here the text is both a parameter to compare with and a value to read back. A conversion
    // missing in one direction would either find no row or return a different text.
    query.SQL().SetText(Sql("Select XG021 From $$MRPXG Where XG021=:XG021"));
    query.ParamByName("XG021")->SetAsString(text);
    query.Open();
    ASSERT_FALSE(query.Eof());
    EXPECT_EQ(query.Fields(0)->AsString(), text);
}

// One prepared statement run again and again: each run reads the values of its own parameters,
// whatever the kind, the null-ness or the length of the values before it.
TEST_P(Queries, ARerunStatementTakesEachRunsValues) {
    struct TRun {
        std::optional<std::string> Text;
        std::optional<double> Number;
        bool Whole = false; // the number is set as an integer
    };
    const std::vector<TRun> runs = {
        {"abc", 1.5},         {"abcd", std::nullopt}, {"wxyz", 2, true},
        {std::nullopt, 2.25}, {"", 3.5, false},       {"a text longer than any before", -1, true},
        {"xyz", -0.5},        {"pqr", std::nullopt},  {"pqr", 0.125},
    };
    TQuery query(nullptr);
    query.SetDatabase(Database.get());
    query.SQL().SetText("Select CAST(:T AS varchar(60)) AS T, CAST(:N AS double precision) AS N");
    query.Prepare();
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(i);
        const TRun& run = runs[i];
        TParam* text = query.ParamByName("T");
        TParam* number = query.ParamByName("N");
        if (run.Text)
            text->SetAsString(*run.Text);
        else
            text->Clear();
        if (!run.Number)
            number->Clear();
        else if (run.Whole)
            number->SetAsInteger(static_cast<int32_t>(*run.Number));
        else
            number->SetAsFloat(*run.Number);
        query.Open();
        EXPECT_EQ(query.FieldByName("T")->Value().IsNull(), !run.Text);
        EXPECT_EQ(query.FieldByName("T")->AsString(), run.Text.value_or(""));
        EXPECT_EQ(query.FieldByName("N")->Value().IsNull(), !run.Number);
        EXPECT_EQ(query.FieldByName("N")->AsFloat(), run.Number.value_or(0));
        query.Close();
    }
}

TEST_P(Queries, AfterTheLastRecordTheFieldsShowIt) {
    TQuery query(nullptr);
    OpenQuery(query, *Database,
              Sql("Select TB003 From $$MRPTB Where TB001='P1' AND TB002='A100' ORDER BY TB003"));
    query.Next();
    // The count is that of the whole result, 4, although only the second record has been reached.
    EXPECT_EQ(query.RecordCount(), 4);
    EXPECT_EQ(query.Fields(0)->AsString(), "0002");
    // The Next that sets Eof does not move the fields off the last record, so they still show
    // "0004". First then clears Eof and goes back to "0001".
    while (!query.Eof())
        query.Next();
    EXPECT_EQ(query.Fields(0)->AsString(), "0004");
    query.First();
    EXPECT_FALSE(query.Eof());
    EXPECT_EQ(query.Fields(0)->AsString(), "0001");

    TQuery empty(nullptr);
    OpenQuery(empty, *Database, Sql("Select TB003 From $$MRPTB Where TB001='none'"));
    EXPECT_TRUE(empty.Eof());
    EXPECT_EQ(empty.RecordCount(), 0);
    // An empty result still has its columns: Fields(0) exists and reads as null.
    EXPECT_TRUE(empty.Fields(0)->IsNull());
}

// A unidirectional query reads on without keeping what it left: it counts every record, and
// goes back to the first one only while it is there.
TEST_P(Queries, AUnidirectionalQueryOnlyReadsOn) {
    const std::string sql =
        Sql("Select TB003 From $$MRPTB Where TB001='P1' AND TB002='A100' ORDER BY TB003");
    TQuery query(nullptr);
    query.SetUniDirectional(true);
    OpenQuery(query, *Database, sql);
    EXPECT_NO_THROW(query.First());
    std::vector<std::string> read;
    for (; !query.Eof(); query.Next())
        read.push_back(query.Fields(0)->AsString());
    EXPECT_EQ(read, (std::vector<std::string>{"0001", "0002", "0003", "0004"}));
    EXPECT_EQ(query.Fields(0)->AsString(), "0004");
    EXPECT_THROW(query.First(), EDatabaseError);

    query.Close();
    query.Open();
    query.Next();
    // The rest is read and kept (as a transaction's start reads open queries), and counted.
    EXPECT_EQ(query.RecordCount(), 4);
    query.Next();
    EXPECT_EQ(query.Fields(0)->AsString(), "0003");
}

TEST_P(Queries, OpenQueriesAreTheDatabasesDataSets) {
    TQuery first(nullptr);
    TQuery second(nullptr);
    OpenQuery(first, *Database, Sql("Select TA001 From $$MRPTA"));
    OpenQuery(second, *Database, Sql("Select TB001 From $$MRPTB"));
    EXPECT_EQ(Database->DataSetCount(), 2);
    first.Close();
    ASSERT_EQ(Database->DataSetCount(), 1);
    // Closing the first query takes it out of the list, and the second moves up to index 0.
    EXPECT_EQ(Database->DataSets(0), &second);
    first.Open();
    Database->CloseDataSets();
    EXPECT_EQ(Database->DataSetCount(), 0);
    // CloseDataSets closes the query itself and does not merely empty the database's list.
    EXPECT_FALSE(first.Active());

    second.Open();
    Database->Close();
    EXPECT_FALSE(second.Active());
    second.Open(); // connects the database again
    EXPECT_TRUE(Database->Connected());
    EXPECT_FALSE(second.Eof());
}

// Runs the TEST_P cases above once for each engine, which they read through GetParam(). The plain
// TEST cases below take no engine from it.
INSTANTIATE_ENGINE_TESTS(Queries);

// The framework closes and unprepares a query before every row; the engine's prepared statement
// is re-used all the same, which the PostgreSQL server's list of prepared statements shows.
TEST(StatementCache, UnprepareAndPrepareReuseTheEnginesStatement) {
    if (std::string why = EngineUnavailable(TEngine::Postgres); !why.empty())
        GTEST_SKIP() << why;
    // Declared before the database and the queries, so it is destroyed after them, when nothing
    // uses its tables any more.
    TDbFixture fixture(TEngine::Postgres, false);
    std::unique_ptr<TDatabase> database = fixture.NewDatabase();
    TQuery query(nullptr);
    query.SetDatabase(database.get());
    query.SQL().SetText("Select TB006 From MRPTB Where TB001=:TB001 AND TB003=:TB003");
    // Only the parameter values differ between the runs. Preparing a new engine statement for each
    // run and keeping them all would leave three here, and a count of 4 below.
    for (const char* sequence : {"0001", "0002", "0003"}) {
        query.Close();
        query.UnPrepare();
        query.ParamByName("TB001")->SetAsString("P1");
        query.ParamByName("TB003")->SetAsString(sequence);
        query.Prepare();
        query.Open();
    }
    TQuery count(nullptr);
    count.SetDatabase(database.get());
    // The view lists the statements of its own session only, so the count has to run on the same
    // database object as the query.
    count.SQL().SetText("Select COUNT(*) From pg_prepared_statements");
    count.Open();
    EXPECT_EQ(count.Fields(0)->AsInteger(), 2); // the query's statement and this one
}

// A query that goes back and forth between two statements, unprepared before every run, prepares
// each of them once.
TEST(StatementCache, AQuerySwitchingBetweenTwoTextsPreparesEachOnce) {
    if (std::string why = EngineUnavailable(TEngine::Postgres); !why.empty())
        GTEST_SKIP() << why;
    TDbFixture fixture(TEngine::Postgres, false);
    std::unique_ptr<TDatabase> database = fixture.NewDatabase();
    TQuery query(nullptr);
    query.SetDatabase(database.get());
    // Two texts alternate over four rounds of two runs each. Dropping a statement on UnPrepare
    // would leave only the last one, a count of 2 below; preparing again at every change of text
    // would give 5.
    for (const char* sql : {"Select TB006 From MRPTB Where TB001=:TB001",
                            "Select TB007 From MRPTB Where TB001=:TB001",
                            "Select TB006 From MRPTB Where TB001=:TB001",
                            "Select TB007 From MRPTB Where TB001=:TB001"}) {
        query.SQL().SetText(sql);
        for (int row = 0; row < 2; ++row) {
            query.Close();
            query.UnPrepare();
            query.ParamByName("TB001")->SetAsString("P1");
            query.Open();
        }
    }
    TQuery count(nullptr);
    count.SetDatabase(database.get());
    count.SQL().SetText("Select COUNT(*) From pg_prepared_statements");
    count.Open();
    EXPECT_EQ(count.Fields(0)->AsInteger(), 3); // the query's two statements and this one
}

TEST(Query, ChangingTheTextUnpreparesAndKeepsRemainingValues) {
    TQuery query(nullptr);
    query.SQL().SetText("select :A, :B");
    // The query has no database, so preparing it here and naming its parameters must work from the
    // text alone.
    query.Prepare();
    query.ParamByName("a")->SetAsInteger(1);
    query.ParamByName("B")->SetAsFloat(2.5);
    // The parameter list is rebuilt from the new text and values are carried over by name: B moves
    // from index 1 to 0 with its 2.5 and its type, C starts unbound and A is gone.
    query.SQL().SetText("select :B, :C");
    EXPECT_FALSE(query.Prepared());
    ASSERT_EQ(query.Params().Count(), 2);
    EXPECT_EQ(query.Params()[0].Value(), Variant(2.5));
    EXPECT_EQ(query.Params()[0].DataType(), ftFloat);
    EXPECT_FALSE(query.Params()[1].Bound());
    EXPECT_EQ(query.Params().FindParam("A"), nullptr);
    EXPECT_THROW(query.ParamByName("A"), EDatabaseError);
}

TEST(Query, ParamsBindByTheValuesKind) {
    struct {
        Variant Value;
        TFieldType Type;
    } const cases[] = {
        {Variant(int16_t{7}), ftInteger},
        {Variant(uint8_t{7}), ftInteger},
        {Variant(7), ftInteger},
        {Variant(1.5f), ftFloat},
        {Variant(Currency::FromDouble(2.5)), ftFloat},
        {Variant(EncodeDate(2004, 2, 29)), ftDateTime},
        {Variant(true), ftString},
        {Variant("x"), ftString},
    };
    for (const auto& c : cases) {
        // A new parameter for each case, so that neither the type nor the bound state of the one
        // before can carry over.
        TParam param("P");
        param.SetValue(c.Value);
        EXPECT_EQ(param.DataType(), c.Type) << VarTypeName(c.Value.Type());
        EXPECT_TRUE(param.Bound());
    }
    TParam null("P");
    null.SetValue(Variant::Null());
    // Setting null counts as binding; a parameter is unbound only while no value has been given to
    // it.
    EXPECT_TRUE(null.Bound());
    EXPECT_TRUE(null.IsNull());
}

TEST(Query, FindsItsDatabaseByNameAmongItsOwnersComponentsFirst) {
    TComponent module(nullptr);
    TDatabase elsewhere(nullptr);
    elsewhere.SetDatabaseName("dbnBatch");
    // Owned by the module, which frees it together with the query below, so the test deletes
    // neither.
    auto* own = new TDatabase(&module);
    own->SetDatabaseName("dbnBatch");
    auto* query = new TQuery(&module);
    query->SetDatabaseName("DBNBATCH");
    EXPECT_EQ(query->Database(), own);
    // Without an owner there are no sibling components to look through, so the name leads to the
    // database outside the module.
    TQuery loose(nullptr);
    loose.SetDatabaseName("dbnBatch");
    EXPECT_EQ(loose.Database(), &elsewhere);
    EXPECT_EQ(Session().FindDatabase("dbnbatch"), &elsewhere);
}

TEST(Query, RunningWithoutADatabaseRaises) {
    TQuery query(nullptr);
    query.SetDatabaseName("dbnNowhere");
    query.SQL().SetText("select 1");
    EXPECT_THROW(query.Open(), EDatabaseError);
    // With the text empty as well, running must still raise and not pass as a statement with
    // nothing to do.
    query.SQL().Clear();
    EXPECT_THROW(query.ExecSQL(), EDatabaseError);
}

TEST(Query, ADirectDatabaseIsForgottenWhenItIsDestroyed) {
    TQuery query(nullptr);
    {
        TDatabase database(nullptr);
        query.SetDatabase(&database);
        EXPECT_EQ(query.Database(), &database);
    }
    EXPECT_EQ(query.Database(), nullptr);
}

} // namespace
