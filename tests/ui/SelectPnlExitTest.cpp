// TSelectPanel exit check: the range texts tidied and ordered by value type when the focus
// leaves the panel, and the reading of range dates.
#include "ui/SelectPnl.h"

#include "platform/rtl/DateTime.h"
#include "platform/vcl/Edit.h"
#include "tests/ui/UiTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks what happens to the two range texts when the focus leaves a TSelectPanel, and how range
// dates turn into day numbers. The fixture puts the panel and a plain editor on one test form;
// focusing that editor is what makes the panel run its exit check. The OnExit handler records the
// texts as it sees them, so a test can compare the state during the event with the state
// afterwards. Table rows in one test share a panel, so the loops set again the properties their
// rows depend on. The date tests call ParseRangeDate directly and need no focus change.
class SelectPanelExitTest : public testing::Test {
protected:
    SelectPanelExitTest() {
        Panel = Window.Add<TSelectPanel>();
        Outside = Window.Add<TEdit>();
        Outside->SetName("Outside");
        Outside->SetTop(200);
        // Reading the texts inside the handler pins the order of events: tidying and exchanging
        // must be finished before OnExit is called, or the recorded text would differ from the
        // final one.
        Panel->OnExit = [this](TObject* sender) {
            EXPECT_EQ(sender, Panel);
            Exits.push_back(Panel->StartText() + "|" + Panel->EndText());
        };
    }

    // Types the range, moves the focus from the start editor out of the panel, and gives the
    // texts as "start|end".
    std::string Leave(const std::string& start, const std::string& end) {
        // The panel has to gain the focus first. After an earlier call the focus is still on
        // Outside, and focusing Outside again would not be an exit.
        Panel->StartEdit->SetFocus();
        Panel->StartEdit->SetText(start);
        Panel->EndEdit->SetText(end);
        Outside->SetFocus();
        return Panel->StartText() + "|" + Panel->EndText();
    }

    TTestForm Window;
    TSelectPanel* Panel = nullptr;
    TEdit* Outside = nullptr;
    std::vector<std::string> Exits;
};

// The last three members have defaults, so a row names them only when it departs from an empty
// mask, automatic exchange and no discard text.
struct TExitCase {
    const char* Name;
    TValueType ValueType;
    TDateType DateType;
    const char* Start;
    const char* End;
    const char* Expected; // "start|end" after the check
    const char* EditMask = "";
    bool AutoChangeDateSite = true;
    // Null switches UseDiscard off. Otherwise a range with this text at either end keeps its
    // order: "ZZZ" with "AAA" stays when the discard is "ZZZ" but is exchanged when it is "YYY".
    const char* Discard = nullptr; // with UseDiscard
};

TEST_F(SelectPanelExitTest, RangeIsTidiedAndOrderedByValueType) {
    // The value type decides the comparison. "10" and "9" stay as strings because '1' is below
    // '9', but are exchanged as numbers. "2003/04" reads as 1 April and so moves before 1 May;
    // "2003/13/01" reads as 0 and moves to the front. Floats are also rewritten: " 1 2.5" becomes
    // "12.5" and ".5" becomes "0.5".
    const TExitCase cases[] = {
        {"strings compare by bytes", vt_String, dt_NoneCare, "10", "9", "10|9"},
        {"strings reversed", vt_String, dt_NoneCare, "B", "A", "A|B"},
        {"a prefix is smaller", vt_String, dt_NoneCare, "AB", "A", "A|AB"},
        {"times compare as texts", vt_Time, dt_NoneCare, "12:30", "09:15", "09:15|12:30"},
        {"numbers compare as numbers", vt_Number, dt_NoneCare, "10", "9", "9|10"},
        {"no number counts as 0", vt_Number, dt_NoneCare, "7", "x", "x|7"},
        {"no number at the start", vt_Number, dt_NoneCare, "x", "5", "x|5"},
        {"missing day of the end", vt_Date, dt_YYYYMMDD, "2003/05/01", "2003/04",
         "2003/04|2003/05/01"},
        {"republic years", vt_Date, dt_YYMMDD, "92/05/01", "91/12/31", "91/12/31|92/05/01"},
        {"three-digit republic years", vt_Date, dt_YYYMMDD, "092/05/01", "091/12/31",
         "091/12/31|092/05/01"},
        {"month first", vt_Date, dt_MMDDYYYY, "05/01/2003", "04/2003", "04/2003|05/01/2003"},
        {"day first", vt_Date, dt_DDMMYYYY, "02/05/2003", "04/2003", "04/2003|02/05/2003"},
        {"dates in order", vt_Date, dt_YYYYMMDD, "2003/04/01", "2003/05/01",
         "2003/04/01|2003/05/01"},
        {"unreadable end counts as day 0", vt_Date, dt_YYYYMMDD, "2003/05/01", "2003/13/01",
         "2003/13/01|2003/05/01"},
        {"dates as texts", vt_Date, dt_NoneCare, "2003/5/1", "2003/10/1", "2003/10/1|2003/5/1"},
        {"dates left alone", vt_Date, dt_YYYYMMDD, "2003/05/01", "2003/04/01",
         "2003/05/01|2003/04/01", "", false},
        {"discarded start", vt_String, dt_NoneCare, "ZZZ", "AAA", "ZZZ|AAA", "", true, "ZZZ"},
        {"discard without a match", vt_String, dt_NoneCare, "ZZZ", "AAA", "AAA|ZZZ", "", true,
         "YYY"},
        {"discarded date", vt_Date, dt_YYYYMMDD, "2003/05/01", "*", "2003/05/01|*", "", true, "*"},
        {"blanks are tidied", vt_String, dt_NoneCare, "  B ", " A", "A|B"},
        {"an empty end exchanges nothing", vt_String, dt_NoneCare, "  B ", "   ", "B|"},
        {"floats as numbers", vt_Float, dt_NoneCare, " 1 2.5", "3", "3|12.5"},
        {"floats without a whole part", vt_Float, dt_NoneCare, ".5", "0.25", "0.25|0.5"},
        {"floats in order", vt_Float, dt_NoneCare, "2.", "10", "2|10"},
        {"other masks are never exchanged", vt_OtherMask, dt_NoneCare, "B", "A", "B|A"},
        {"a mask with ! keeps the blanks", vt_String, dt_NoneCare, " B", "A", " B|A", "!"},
    };
    for (const TExitCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Panel->SetValueType(c.ValueType);
        Panel->SetDateType(c.DateType);
        Panel->SetEditMask(c.EditMask);
        Panel->SetAutoChangeDateSite(c.AutoChangeDateSite);
        Panel->SetUseDiscard(c.Discard != nullptr);
        // Rows without a discard text reset it, so that nothing is carried over from the row
        // before.
        Panel->SetDiscard(c.Discard != nullptr ? c.Discard : "");
        // Emptied here so that the comparison below demands exactly one exit for this row.
        Exits.clear();
        EXPECT_EQ(Leave(c.Start, c.End), c.Expected);
        EXPECT_EQ(Exits, std::vector<std::string>{c.Expected});
    }
}

// The discrete style hides the range editors, and the focus leaves from the list instead. "B" and
// "A" are still exchanged, so the check does not depend on which pane is showing.
TEST_F(SelectPanelExitTest, CheckRunsWhileTheRangeIsHidden) {
    Panel->SetStyle(sp_Discrete);
    Panel->StartEdit->SetText("B");
    Panel->EndEdit->SetText("A");
    Panel->ItemListView->SetFocus();
    Outside->SetFocus();
    EXPECT_EQ(Exits, std::vector<std::string>{"A|B"});
}

TEST_F(SelectPanelExitTest, FocusMovingInsideThePanelChecksNothing) {
    Panel->StartEdit->SetFocus();
    Panel->StartEdit->SetText("B");
    Panel->EndEdit->SetText("A");
    Panel->EndEdit->SetFocus();
    EXPECT_TRUE(Exits.empty());
    EXPECT_EQ(Panel->StartText(), "B");
}

// The end editor still holds the mask's blank text. Compared as texts, "12:00" is greater than a
// text starting with a space, so without the exemption the blank would move to the start.
TEST_F(SelectPanelExitTest, BlankTextExemptsTheRange) {
    Panel->SetEditMask("!99:99;1;_");
    Panel->StartEdit->SetFocus();
    Panel->StartEdit->SetText("12:00");
    Outside->SetFocus();
    EXPECT_EQ(Panel->StartText(), "12:00");
    EXPECT_EQ(Panel->EndText(), Panel->BlankText());
}

TEST_F(SelectPanelExitTest, RangeDatesReadAsDayNumbers) {
    struct TCase {
        TDateType DateType;
        const char* Sign;
        const char* Text;
        int Year; // 0: no date, the day number is 0
        int Month;
        int Day;
    };
    // Short forms mean the first day of the month, with the month before the year in both
    // month-first and day-first order. Republic years add 1911: 92 gives 2003, and "100.2" gives 1
    // February 2011. Impossible days, a wrong number of parts and dt_NoneCare give 0.
    const TCase cases[] = {
        {dt_YYYYMMDD, "/", "2003/05/01", 2003, 5, 1},
        {dt_YYYYMMDD, "/", " 2003 / 05 / 01 ", 2003, 5, 1},
        {dt_YYYYMMDD, "/", "2003/04", 2003, 4, 1},
        {dt_YYYYMMDD, "-", "2003-05-01", 2003, 5, 1},
        {dt_YYYYMMDD, "/", "1899/12/29", 1899, 12, 29},
        {dt_MMDDYYYY, "/", "12/31/2003", 2003, 12, 31},
        {dt_MMDDYYYY, "/", "04/2003", 2003, 4, 1},
        {dt_DDMMYYYY, "/", "31/12/2003", 2003, 12, 31},
        {dt_DDMMYYYY, "/", "12/2003", 2003, 12, 1},
        {dt_YYMMDD, "/", "92/05/01", 2003, 5, 1},
        {dt_YYYMMDD, "/", "092/05/01", 2003, 5, 1},
        {dt_YYYMMDD, ".", "100.2", 2011, 2, 1},
        {dt_YYYYMMDD, "/", "2003/13/01", 0, 0, 0},
        {dt_YYYYMMDD, "/", "2003/02/30", 0, 0, 0},
        {dt_YYYYMMDD, "/", "2003/-1/01", 0, 0, 0},
        {dt_YYYYMMDD, "/", "2003/ab/01", 0, 0, 0},
        {dt_YYYYMMDD, "/", "20030501", 0, 0, 0},
        {dt_YYYYMMDD, "/", "2003/05/01/02", 0, 0, 0},
        {dt_YYYYMMDD, "/", "   ", 0, 0, 0},
        {dt_NoneCare, "/", "2003/05/01", 0, 0, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        Panel->SetDateType(c.DateType);
        // The separator stays on the panel between rows, so it is set before parsing; "2003-05-01"
        // can be split only once the sign is "-".
        Panel->SetDateSign(c.Sign);
        // Rows with year 0 skip EncodeDate, because 0/0/0 is no date that could be encoded.
        int expected = c.Year == 0 ? 0 : static_cast<int>(EncodeDate(c.Year, c.Month, c.Day).Value);
        EXPECT_EQ(Panel->ParseRangeDate(c.Text), expected);
    }
}

// A mask's blank text consists of separators and spaces, so it has to read as no date even though
// it splits into three parts.
TEST_F(SelectPanelExitTest, BlankTextIsNoDate) {
    Panel->SetDateType(dt_YYYYMMDD);
    Panel->SetEditMask("!9999/99/99;1;_");
    EXPECT_EQ(Panel->ParseRangeDate(Panel->BlankText()), 0);
}

} // namespace
