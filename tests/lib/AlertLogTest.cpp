// Tests of the alert log and the exception report.
#include "lib/AlertLog.h"

#include "platform/rtl/DateTime.h"
#include "tests/lib/LibTestSupport.h"

#include <filesystem>

namespace {

// The report header is this string twice, with the location between the halves. Without a location
// it is an unbroken row of 68 hyphens.
const std::string kHyphens(34, '-');

class AlertLogTest : public LibTest {
protected:
    // ClientPath is the first place looked at for the root, so setting it alone decides where the
    // log goes.
    void UseRoot(const std::string& root) { WriteInstallKey({{"ClientPath", root}}); }
};

// The order is ClientPath, ServerPath, TMPDIR and then /tmp. An empty ClientPath counts as absent
// and lets ServerPath through, and a root is returned as stored, so "/c/" keeps its slash.
TEST_F(AlertLogTest, RootFallsBackInOrder) {
    struct Case {
        TRegistryValues Registry;
        bool WriteHive;
        // No value stands for a TMPDIR that is not set, which is the only case that reaches /tmp.
        std::optional<std::string> TmpDir;
        std::string Expected;
    };
    const Case cases[] = {
        {{{"ClientPath", "/c/"}, {"ServerPath", "/s"}}, true, "/t", "/c/"},
        {{{"ServerPath", "/s"}}, true, "/t", "/s"},
        {{{"ClientPath", ""}, {"ServerPath", "/s"}}, true, "/t", "/s"},
        {{}, true, "/t", "/t"},
        {{}, false, "/t", "/t"},
        {{}, false, std::nullopt, "/tmp"},
    };
    for (const Case& c : cases) {
        // Removes what the previous case wrote; otherwise the cases without a hive would read its
        // keys. Removing a file that does not exist is no error.
        std::filesystem::remove(Dir + "/system.reg");
        if (c.WriteHive)
            WriteInstallKey(c.Registry);
        TScopedEnv tmpDir("TMPDIR", c.TmpDir);
        EXPECT_EQ(GetAlertLogRoot(), c.Expected);
    }
}

// The second text holds percent signs and must come out unchanged, so a message is never taken as
// a format string. The root ends in a slash here, and the log is still found below the same
// directory.
TEST_F(AlertLogTest, LinesAreStampedAndAppendedToTheDailyFile) {
    UseRoot(Dir + "/inst/");
    // The date is taken before and after the writes, because the day may change in between. A file
    // named after either date is accepted.
    std::string before = FormatDateTime("yyyymmdd", Date());
    EXPECT_TRUE(WriteAlertLog("first"));
    EXPECT_TRUE(WriteAlertLog("100% done %s %d"));
    std::string after = FormatDateTime("yyyymmdd", Date());
    EXPECT_EQ(AlertLines(Dir + "/inst"),
              (std::vector<std::string>{"[T] first", "[T] 100% done %s %d"}));
    bool named =
        std::filesystem::exists(Dir + "/inst/Log/Alert_ZELQAGenerator_" + before + ".log") ||
        std::filesystem::exists(Dir + "/inst/Log/Alert_ZELQAGenerator_" + after + ".log");
    EXPECT_TRUE(named);
}

// No install key is written in this test, so the root falls through to the temporary directory.
TEST_F(AlertLogTest, WithoutKeyLinesGoBelowTheTemporaryDirectory) {
    EXPECT_TRUE(WriteAlertLog("no key"));
    EXPECT_EQ(AlertLines(TempDir), std::vector<std::string>{"[T] no key"});
}

// The root is a plain file, so no Log directory can be made below it. The failure shows only in
// the false result: ReportException raises nothing, and the lines are not diverted to the
// temporary directory.
TEST_F(AlertLogTest, UnwritableRootFailsQuietly) {
    WriteFile("plain-file", "x");
    UseRoot(Dir + "/plain-file");
    EXPECT_FALSE(WriteAlertLog("lost"));
    EConvertError error("lost");
    EXPECT_NO_THROW(ReportException(&error, "Here", "note"));
    EXPECT_FALSE(std::filesystem::exists(TempDir + "/Log"));
}

struct ReportCase {
    const char* Name;
    // Null stands for a report without an exception. The pointer is to the base class, but the
    // object keeps its own class, on which the report's form depends.
    std::shared_ptr<Exception> Error;
    std::string Location;
    std::string ProgrammerMessage;
    std::vector<std::string> Expected;
};

// gtest finds this by its name and argument types and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const ReportCase& c, std::ostream* os) {
    *os << c.Name;
}

// AlertLogTest is already a gtest fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class ReportExceptionTest : public AlertLogTest, public testing::WithParamInterface<ReportCase> {};

TEST_P(ReportExceptionTest, WritesTheReportLines) {
    const ReportCase& c = GetParam();
    UseRoot(Dir);
    ReportException(c.Error.get(), c.Location, c.ProgrammerMessage);
    EXPECT_EQ(AlertLines(Dir), c.Expected);
}

// Marks a line that starts with a time stamp. The "Message 01" lines of the cases are expected
// without the mark, as they carry no stamp of their own.
std::string Stamped(const std::string& text) {
    return "[T] " + text;
}

TDBError EngineError(uint16_t code, const char* message) {
    TDBError error;
    error.ErrorCode = code;
    error.Message = message;
    return error;
}

// Converted with Ansi because the log lines are compared as ANSI bytes, while this source is
// UTF-8.
const std::string kInfo = Stamped(Ansi("讯息信息:"));

// A location or note of blanks only is left out, but one with text keeps its blanks: " Loc " gives
// " on  Loc  " with two blanks on each side. Without an exception the information and count lines
// are missing too. An engine error gets one line for each list entry, numbered from 01, so three
// entries end in a count of 3 and an empty list in a count of 0. System and I/O errors give one
// line with their code, and other classes are reported by class name and message.
INSTANTIATE_TEST_SUITE_P(
    ByClass, ReportExceptionTest,
    testing::Values(
        ReportCase{"NoExceptionWithNote",
                   nullptr,
                   "",
                   "check the file",
                   {Stamped(kHyphens + kHyphens), Stamped("Programer Message: check the file")}},
        ReportCase{"HeaderOnly", nullptr, "   ", "  ", {Stamped(kHyphens + kHyphens)}},
        ReportCase{"OtherClass",
                   std::make_shared<Exception>("50% done %s"),
                   " Loc ",
                   " note ",
                   {Stamped(kHyphens + " on  Loc  " + kHyphens), kInfo,
                    Stamped("Exception is Exception"), "Message 01: 50% done %s",
                    Stamped("ErrorMessage Count: 1"), Stamped("Programer Message:  note ")}},
        ReportCase{"Descendant",
                   std::make_shared<EVariantBadIndexError>("out"),
                   "",
                   "",
                   {Stamped(kHyphens + kHyphens), kInfo,
                    Stamped("Exception is EVariantBadIndexError"), "Message 01: out",
                    Stamped("ErrorMessage Count: 1")}},
        ReportCase{"EngineErrors",
                   std::make_shared<EDBEngineError>(std::vector<TDBError>{
                       EngineError(100, "first"), EngineError(65535, "second 100%"),
                       EngineError(7, "third")}),
                   "Run",
                   "",
                   {Stamped(kHyphens + " on Run " + kHyphens), kInfo,
                    Stamped("EDBEngineError Error 01: Code: 100, Message: first"),
                    Stamped("EDBEngineError Error 02: Code: 65535, Message: second 100%"),
                    Stamped("EDBEngineError Error 03: Code: 7, Message: third"),
                    Stamped("ErrorMessage Count: 3")}},
        ReportCase{"EngineErrorWithoutList",
                   std::make_shared<EDBEngineError>(std::vector<TDBError>{}),
                   "",
                   "",
                   {Stamped(kHyphens + kHyphens), kInfo, Stamped("ErrorMessage Count: 0")}},
        ReportCase{"SystemError",
                   std::make_shared<EWin32Error>("denied", 5u),
                   "",
                   "",
                   {Stamped(kHyphens + kHyphens), kInfo,
                    Stamped("EWin32Error Error 01: Code: 5, Message: denied"),
                    Stamped("ErrorMessage Count: 1")}},
        ReportCase{"IoError",
                   std::make_shared<EInOutError>("no file", 2),
                   "",
                   "",
                   {Stamped(kHyphens + kHyphens), kInfo,
                    Stamped("EInOutError Error 01: Code: 2, Message: no file"),
                    Stamped("ErrorMessage Count: 1")}}),
    [](const testing::TestParamInfo<ReportCase>& info) { return info.param.Name; });

} // namespace
