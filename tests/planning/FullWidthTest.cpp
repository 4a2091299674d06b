// Every text the planning summary copies into MRPXA, MRPXB and MRPXG fits its column on every
// engine: the columns are at least as wide as their sources in the PostgreSQL schema, and a plan
// whose source columns are filled to their full width is summarised alike on SQLite, on
// PostgreSQL and on PostgreSQL through its ODBC driver.
#include "examples/EmbeddedSchema.h"
#include "tests/planning/DriverSite.h"
#include "tests/planning/SummaryCase.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sstream>

namespace {

// "TABLE.COLUMN" -> width of every varchar column of the PostgreSQL company schema.
std::map<std::string, int> PostgresWidths() {
    std::map<std::string, int> widths;
    const std::regex table(R"(^CREATE TABLE (\w+) \($)");
    const std::regex column(R"(^    (\w+) varchar\((\d+)\) .*$)");
    std::istringstream script(kPostgresCompanySchema);
    std::string current;
    for (std::string line; std::getline(script, line);) {
        std::smatch match;
        if (std::regex_match(line, match, table))
            current = match[1];
        else if (std::regex_match(line, match, column))
            widths[current + "." + std::string(match[1])] = std::stoi(match[2]);
    }
    return widths;
}

// A summary column and the columns whose values the job copies into it.
struct TCopiedColumn {
    const char* Column;
    std::vector<const char*> Sources;
};

// Every text column the job writes from a column it reads; the others hold constants, the
// placeholder "**********" or the job's parameters (dates, months, the BOMMF quantity kind).
const TCopiedColumn kCopiedColumns[] = {
    {"MRPXA.XA001", {"MRPTA.TA001", "MRPTB.TB001"}},
    {"MRPXA.XA004", {"MRPTA.TA004"}},
    {"MRPXA.XA005", {"MRPTB.TB025"}},
    {"MRPXA.XA006", {"MRPTB.TB026"}},
    {"MRPXA.CREATOR", {"ADMMF.MF001"}},
    {"MRPXA.USR_GROUP", {"ADMMF.MF004"}},
    {"MRPXB.XB001", {"MRPTB.TB001"}},
    {"MRPXB.XB003", {"MRPTB.TB025"}},
    {"MRPXB.XB004", {"KBMMA.MA029"}},
    {"MRPXB.XB005", {"MRPTB.TB002"}},
    {"MRPXB.XB130", {"BOMMC.MC005"}},
    {"MRPXB.XB135", {"INVMB.MB004"}},
    {"MRPXB.XB136", {"MRPTB.TB021", "INVMB.MB017"}},
    {"MRPXB.XB137", {"MRPTB.TB025", "INVMB.MB068"}},
    {"MRPXB.XB138", {"KBMMJ.MJ003"}},
    {"MRPXB.CREATOR", {"ADMMF.MF001"}},
    {"MRPXB.USR_GROUP", {"ADMMF.MF004"}},
    {"MRPXG.XG001", {"MRPTB.TB001"}},
    {"MRPXG.XG002", {"MRPTB.TB002"}},
    {"MRPXG.XG003", {"MRPTB.TB005"}},
    {"MRPXG.XG020", {"MRPTB.TB025"}},
    {"MRPXG.XG021", {"KBMMA.MA029"}},
    {"MRPXG.CREATOR", {"ADMMF.MF001"}},
    {"MRPXG.USR_GROUP", {"ADMMF.MF004"}},
};

TEST(SummaryColumnWidths, EveryCopiedTextFitsOnPostgres) {
    std::map<std::string, int> widths = PostgresWidths();
    for (const TCopiedColumn& copied : kCopiedColumns) {
        ASSERT_TRUE(widths.contains(copied.Column)) << copied.Column;
        for (const char* source : copied.Sources) {
            ASSERT_TRUE(widths.contains(source)) << source;
            EXPECT_GE(widths[copied.Column], widths[source]) << copied.Column << " <- " << source;
        }
    }
}

// A text of the column's full width: the letter, then digits.
std::string Full(char letter, const std::string& column) {
    static const std::map<std::string, int> widths = PostgresWidths();
    std::string text(1, letter);
    while (text.size() < static_cast<size_t>(widths.at(column)))
        text += static_cast<char>('0' + text.size() % 10);
    return text;
}

// The source values, each at its column's full width. The plan holds item M of kind "M" (step
// 1) and item S of kind "S" (step 2), one plan row each; their masters are alike.
struct TWideValues {
    std::string Plan = Full('P', "MRPTB.TB001");
    std::string ItemM = Full('I', "MRPTB.TB002");
    std::string ItemS = Full('K', "MRPTB.TB002");
    std::string Ta004 = Full('T', "MRPTA.TA004");
    std::string Group = Full('G', "MRPTB.TB025");
    std::string Tb026 = Full('N', "MRPTB.TB026");
    std::string Tb021 = Full('R', "MRPTB.TB021");
    std::string Mb004 = Full('U', "INVMB.MB004");
    std::string Mb017 = Full('W', "INVMB.MB017");
    std::string Mb068 = Full('B', "INVMB.MB068");
    std::string Ma005 = Full('J', "KBMMA.MA005");
    std::string Ma029 = Full('L', "KBMMA.MA029");
    std::string Mj003 = Full('M', "KBMMJ.MJ003");
    std::string Mc005 = Full('C', "BOMMC.MC005");
    std::string User = Full('E', "ADMMF.MF001");
    std::string UserGroup = Full('F', "ADMMF.MF004");
};

std::string Quoted(const std::string& text) {
    return "'" + text + "'";
}

std::string ItemScript(const TWideValues& v, const std::string& item, const char* kind) {
    return "INSERT INTO MRPTA (TA001, TA002, TA003, TA004) VALUES (" + Quoted(v.Plan) + ", " +
           Quoted(item) + ", '" + kind + "', " + Quoted(v.Ta004) + ");\n" +
           "INSERT INTO MRPTB (TB001, TB002, TB003, TB005, TB021, TB025, TB026) VALUES (" +
           Quoted(v.Plan) + ", " + Quoted(item) + ", '0001', '20040105', " + Quoted(v.Tb021) +
           ", " + Quoted(v.Group) + ", " + Quoted(v.Tb026) + ");\n" +
           "INSERT INTO INVMB (MB001, MB004, MB017, MB068) VALUES (" + Quoted(item) + ", " +
           Quoted(v.Mb004) + ", " + Quoted(v.Mb017) + ", " + Quoted(v.Mb068) + ");\n" +
           "INSERT INTO KBMMA (MA001, MA005, MA029) VALUES (" + Quoted(item) + ", " +
           Quoted(v.Ma005) + ", " + Quoted(v.Ma029) + ");\n" +
           "INSERT INTO BOMMC (MC001, MC005) VALUES (" + Quoted(item) + ", " + Quoted(v.Mc005) +
           ");\n";
}

std::string PlanScript(const TWideValues& v) {
    return ItemScript(v, v.ItemM, "M") + ItemScript(v, v.ItemS, "S") +
           "INSERT INTO KBMMJ (MJ001, MJ003) VALUES (" + Quoted(v.Ma005) + ", " + Quoted(v.Mj003) +
           ");\n" + "INSERT INTO ADMMF (MF001, MF004) VALUES (" + Quoted(v.User) + ", " +
           Quoted(v.UserGroup) + ");\n";
}

// The columns of one header, item and movement row that do not depend on the layout.
std::string Header(const TWideValues& v, const std::string& xa005, const std::string& xa006,
                   const char* step) {
    return "XA001=" + v.Plan + " XA002=20040101 XA003=20040331 XA004=" + v.Ta004 +
           " XA005=" + xa005 + " XA006=" + xa006 + " XA007=Y XA008=1 XA009=20040331 XA010=" + step +
           " XA155=200401 XA156=200403";
}

std::string Item(const TWideValues& v, const std::string& item, const char* step) {
    return "XB001=" + v.Plan + " XB002=" + step + " XB004=" + v.Ma029 + " XB005=" + item +
           " XB130=" + v.Mc005 + " XB133=N XB135=" + v.Mb004 + " XB138=" + v.Mj003;
}

std::vector<TRowText> Movements(const TWideValues& v, const std::string& item, const char* step,
                                const std::string& group) {
    std::vector<TRowText> rows;
    for (const char* dateOrMonth : {"20040105", "200401"})
        rows.push_back("XG001=" + v.Plan + " XG002=" + item + " XG003=" + dateOrMonth +
                       " XG019=" + step + " XG020=" + group + " XG021=" + v.Ma029);
    return rows;
}

std::vector<TRowText> Joined(std::vector<TRowText> first, const std::vector<TRowText>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

struct TWidthCase {
    const char* Name;
    std::string Step1Layout;
    std::string RunMode;
    TSummaryRows Expected;
};

void PrintTo(const TWidthCase& c, std::ostream* out) {
    *out << c.Name;
}

// Layout 1 and step 2 in one run, layout 2 (which copies MB017 and MB068) in another.
std::vector<TWidthCase> WidthCases() {
    const TWideValues v;
    const std::string none = "**********";
    return {
        {"Layout1AndStep2",
         "1",
         "3",
         {.Mrpxa = {Header(v, v.Group, v.Tb026, "1"), Header(v, v.Group, v.Tb026, "2")},
          .Mrpxb = {Item(v, v.ItemM, "1") + " XB003=" + v.Group + " XB136=" + v.Tb021 +
                        " XB137=" + v.Group,
                    Item(v, v.ItemS, "2") + " XB003=" + v.Group + " XB136=" + v.Tb021},
          .Mrpxg =
              Joined(Movements(v, v.ItemM, "1", v.Group), Movements(v, v.ItemS, "2", v.Group))}},
        {"Layout2",
         "2",
         "1",
         {.Mrpxa = {Header(v, none, "", "1")},
          .Mrpxb = {Item(v, v.ItemM, "1") + " XB003=" + none + " XB136=" + v.Mb017 +
                    " XB137=" + v.Mb068},
          .Mrpxg = Movements(v, v.ItemM, "1", none)}},
    };
}

class FullWidth : public testing::TestWithParam<std::tuple<TDriver, TWidthCase>> {};

TEST_P(FullWidth, EveryValueIsWrittenWhole) {
    const auto& [driver, c] = GetParam();
    SKIP_WITHOUT_DRIVER(driver);
    std::unique_ptr<TBatchSite> made = MakeDriverSite(driver);
    const TBatchSite& site = *made;
    const TWideValues v;
    site.ExecCompany(PlanScript(v));
    UseDriverAlias(site, driver);
    TPlanningRun run = RunPlanning(
        site,
        {.User = v.User, .PlanNo = v.Plan, .Step1Layout = c.Step1Layout, .RunMode = c.RunMode});
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_THAT(run.Out, testing::HasSubstr("RollBacks: 0 Records")) << run.Out;
    ExpectSummaryRows(site, c.Expected);
    for (const char* table : {"MRPXA", "MRPXB", "MRPXG"})
        EXPECT_THAT(
            site.Column(std::string("SELECT CREATOR || '/' || USR_GROUP FROM COMP01..") + table),
            testing::Each(v.User + "/" + v.UserGroup))
            << table;
}

INSTANTIATE_TEST_SUITE_P(Drivers, FullWidth,
                         testing::Combine(testing::Values(TDriver::Sqlite, TDriver::Postgres,
                                                          TDriver::Odbc),
                                          testing::ValuesIn(WidthCases())),
                         [](const testing::TestParamInfo<FullWidth::ParamType>& info) {
                             std::ostringstream name;
                             PrintTo(std::get<0>(info.param), &name);
                             return std::string(std::get<1>(info.param).Name) + "_" + name.str();
                         });

} // namespace
