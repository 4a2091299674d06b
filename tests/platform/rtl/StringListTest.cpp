// TStringList: editing, indexes, Text, name=value access and change notifications.
#include "platform/rtl/StringList.h"
#include "platform/rtl/Exceptions.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using Lines = std::vector<AnsiString>;

// Lists are edited and compared with the expected lines, then used as one text and as name=value
// pairs. A bad index raises EStringListError, while a search that finds nothing returns -1 or an
// empty text. An edit that alters the lines fires OnChanging and OnChange once each, and a
// BeginUpdate and EndUpdate bracket folds several edits into one such pair.
TEST(StringList, AddInsertDeleteAndIndexes) {
    TStringList list;
    EXPECT_EQ(list.Add("b"), 0);
    EXPECT_EQ(list.Add("d"), 1);
    list.Insert(0, "a");
    list.Insert(2, "c");
    // Inserting at the index equal to the count, 4 here, appends.
    list.Insert(4, "e");
    EXPECT_EQ(list.Lines(), (Lines{"a", "b", "c", "d", "e"}));
    list.Delete(4);
    list.Delete(0);
    EXPECT_EQ(list.Lines(), (Lines{"b", "c", "d"}));
    // Case is ignored until CaseSensitive is set.
    EXPECT_EQ(list.IndexOf("C"), 1);
    EXPECT_EQ(list.IndexOf("x"), -1);
    list.CaseSensitive = true;
    EXPECT_EQ(list.IndexOf("C"), -1);
    list.SetString(0, "B");
    EXPECT_EQ(list[0], "B");
    list.Exchange(0, 2);
    EXPECT_EQ(list.Lines(), (Lines{"d", "c", "B"}));

    // The list has three lines, so these are the nearest indexes outside it.
    for (int bad : {-1, 3}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(list[bad], EStringListError);
        EXPECT_THROW(list.Delete(bad), EStringListError);
    }
    // Index 3 would still append to the three lines; 4 would leave a gap.
    EXPECT_THROW(list.Insert(4, "x"), EStringListError);
}

TEST(StringList, TextSplitsAtEveryLineEndAndJoinsWithCrLf) {
    struct TextCase {
        const char* Text;
        Lines Expected;
    };
    // A line feed followed by a carriage return is two line ends, unlike the opposite order, so
    // "a\n\rb" has an empty line in the middle. An empty text has no lines, but a single line end
    // makes one empty line.
    const TextCase cases[] = {
        {"a\r\nb", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\rb", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"", {}},
        {"\n", {""}},
        {"a\n\rb", {"a", "", "b"}},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.Text);
        TStringList list;
        list.SetText(c.Text);
        EXPECT_EQ(list.Lines(), c.Expected);
    }
    TStringList list{"x", "", "y"};
    // Every line gets a line end, the last one included.
    EXPECT_EQ(list.Text(), "x\r\n\r\ny\r\n");
}

TEST(StringList, NameValueAccessWithoutRegardToCase) {
    // A line splits at its first "=", so the value of Key is "a=b". Of the two lines named path,
    // the first one answers. A line without "=" has neither name nor value.
    TStringList list{"Path=C:\\srv", "plain line", "Key=a=b", "path=second", "Empty="};
    EXPECT_EQ(list.Values("PATH"), "C:\\srv");
    EXPECT_EQ(list.IndexOfName("path"), 0);
    EXPECT_EQ(list.Values("key"), "a=b");
    EXPECT_EQ(list.Values("plain line"), "");
    EXPECT_EQ(list.IndexOfName("plain line"), -1);
    EXPECT_EQ(list.Names(1), "");
    EXPECT_EQ(list.ValueFromIndex(1), "");
    EXPECT_EQ(list.Names(2), "Key");
    EXPECT_EQ(list.ValueFromIndex(2), "a=b");
    EXPECT_EQ(list.IndexOfName("empty"), 4);

    // The existing line is replaced in place and takes the spelling of the name given here.
    list.SetValue("KEY", "c");
    EXPECT_EQ(list[2], "KEY=c");
    list.SetValue("New", "1");
    EXPECT_EQ(list[list.Count() - 1], "New=1");
    // An empty value removes the first matching line, after which the later "path=second" answers
    // for the name.
    list.SetValue("path", "");
    EXPECT_EQ(list.Values("Path"), "second");
}

TEST(StringList, AssignCopiesTheLines) {
    TStringList source{"a", "b"};
    TStringList target{"old"};
    target.Assign(source);
    source.Add("c");
    EXPECT_EQ(target.Lines(), (Lines{"a", "b"}));
    // A copy has its own lines, so deleting from it leaves target with two.
    TStringList copy = target;
    copy.Delete(0);
    EXPECT_EQ(target.Count(), 2);
}

TEST(StringList, OneNotificationPerChange) {
    struct ChangeCase {
        const char* Name;
        std::function<void(TStringList&)> Edit;
        int Changes;
    };
    TStringList other{"x", "y"};
    // SetText and Assign replace many lines but count as one change. The second Clear finds the
    // list already empty and fires nothing.
    const ChangeCase cases[] = {
        {"Add", [](TStringList& l) { l.Add("c"); }, 1},
        {"Insert", [](TStringList& l) { l.Insert(0, "c"); }, 1},
        {"Delete", [](TStringList& l) { l.Delete(0); }, 1},
        {"SetString", [](TStringList& l) { l.SetString(0, "z"); }, 1},
        {"SetText", [](TStringList& l) { l.SetText("1\r\n2\r\n3"); }, 1},
        {"Assign", [&](TStringList& l) { l.Assign(other); }, 1},
        {"Clear", [](TStringList& l) { l.Clear(); }, 1},
        {"Clear twice",
         [](TStringList& l) {
             l.Clear();
             l.Clear();
         },
         1},
        {"SetValue adding", [](TStringList& l) { l.SetValue("n", "v"); }, 1},
        {"update bracket",
         [](TStringList& l) {
             // Three edits within the bracket are reported as one change.
             l.BeginUpdate();
             l.Add("1");
             l.Add("2");
             l.Delete(0);
             l.EndUpdate();
         },
         1},
        {"reading",
         [](TStringList& l) {
             (void)l.Text();
             (void)l.IndexOf("a");
         },
         0},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Two lines to start with give Delete, SetString and Clear something to act on; they are
        // added before the handlers are set, so they are not counted.
        TStringList list{"a", "b"};
        int changing = 0;
        int changed = 0;
        list.OnChanging = [&](TStringList&) { ++changing; };
        list.OnChange = [&](TStringList& l) {
            EXPECT_EQ(&l, &list);
            ++changed;
        };
        c.Edit(list);
        EXPECT_EQ(changed, c.Changes);
        EXPECT_EQ(changing, c.Changes);
    }
}

} // namespace
