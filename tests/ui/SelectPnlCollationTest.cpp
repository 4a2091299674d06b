// TSelectPanel under code pages 936 and 950: double-byte captions whose trail bytes differ only
// in letter case stay apart, and the list sorts as a user of the code page's locale expects.
#include "ui/SelectPnl.h"

#include "tests/support/ScopedEnv.h"
#include "tests/ui/UiTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct TCharacterPair {
    int CodePage;
    const char* First;  // UTF-8; its trail byte is an upper-case ASCII letter
    const char* Second; // the same lead byte, the trail byte in lower case
};

// Characters that a byte-wise case fold takes for one another.
const TCharacterPair kTrailCasePairs[] = {
    {950, "且", "半"}, {950, "乙", "兀"}, {950, "睪", "筠"}, {950, "柿", "泉"},
    {950, "焰", "痘"}, {950, "泝", "狒"}, {936, "丅", "乥"}, {936, "朎", "杄"},
    {936, "奩", "妝"}, {936, "睟", "瞓"}, {936, "揙", "搊"}, {936, "鉕", "鉶"},
};

class SelectPanelCollationTest : public testing::Test {
protected:
    SelectPanelCollationTest() {
        Panel = Window.Add<TSelectPanel>();
        Panel->SetStyle(sp_Discrete);
    }

    // Items from UTF-8 captions, each with the sub-items given after it.
    void SetItems(const std::vector<std::vector<std::string>>& rows, int codePage) {
        Panel->Items()->Clear();
        for (const auto& row : rows) {
            TListItem* item = Panel->Items()->Add();
            item->SetCaption(Utf8ToAnsi(row[0], codePage));
            for (size_t i = 1; i < row.size(); ++i)
                item->SubItems()->Add(Utf8ToAnsi(row[i], codePage));
        }
    }

    std::vector<std::string> Captions(int codePage) const {
        std::vector<std::string> captions;
        for (int i = 0; i < Panel->Items()->Count(); ++i)
            captions.push_back(AnsiToUtf8(Panel->Items()->Item(i)->Caption(), codePage));
        return captions;
    }

    TTestForm Window;
    TSelectPanel* Panel = nullptr;
};

TEST_F(SelectPanelCollationTest, PairsAreRealTrailByteCaseTwins) {
    for (const TCharacterPair& pair : kTrailCasePairs) {
        SCOPED_TRACE(std::string(pair.First) + pair.Second);
        const AnsiString first = Utf8ToAnsi(pair.First, pair.CodePage);
        const AnsiString second = Utf8ToAnsi(pair.Second, pair.CodePage);
        ASSERT_EQ(first.size(), 2u);
        ASSERT_EQ(second.size(), 2u);
        EXPECT_EQ(first[0], second[0]);
        EXPECT_TRUE(first[1] >= 'A' && first[1] <= 'Z');
        EXPECT_EQ(first[1] + 0x20, second[1]);
    }
}

TEST_F(SelectPanelCollationTest, CaseInsensitiveDuplicatesKeepDoubleByteTwins) {
    for (const TCharacterPair& pair : kTrailCasePairs) {
        SCOPED_TRACE(std::string(pair.First) + pair.Second);
        TScopedEnv acp("VANTREL_ACP", std::to_string(pair.CodePage).c_str());
        for (TCheckDuplicate mode : {cd_CaseInsensitive, cd_CheckCase}) {
            Panel->SetCheckDuplicate(cd_None);
            SetItems({{pair.Second}, {"a"}, {pair.First}, {"A"}, {pair.First}}, pair.CodePage);
            Panel->SetCheckDuplicate(mode);
            std::vector<std::string> captions = Captions(pair.CodePage);
            EXPECT_EQ(std::count(captions.begin(), captions.end(), pair.First), 1);
            EXPECT_EQ(std::count(captions.begin(), captions.end(), pair.Second), 1);
            EXPECT_EQ(captions.size(), mode == cd_CaseInsensitive ? 3u : 4u);
        }
    }
}

// Bytes that Big5 does not define read alike under the collator, but only the same bytes are
// duplicates when case counts.
TEST_F(SelectPanelCollationTest, UndefinedBytesAreDuplicatesOnlyWhenTheSame) {
    TScopedEnv acp("VANTREL_ACP", "950");
    for (const char* caption : {"\x80", "\xFF", "\x80"})
        Panel->Items()->Add()->SetCaption(caption);
    Panel->SetCheckDuplicate(cd_CheckCase);
    ASSERT_EQ(Panel->Items()->Count(), 2);
    EXPECT_NE(Panel->Items()->Item(0)->Caption(), Panel->Items()->Item(1)->Caption());
}

// Pinyin under 936 and stroke count under 950, whatever the order of the code page's bytes (the
// second-level characters 亟, 嗳, 乂 and 亍 lie far from their place); Chinese sorts before Latin.
TEST_F(SelectPanelCollationTest, ListSortsUnderTheLocaleOfTheCodePage) {
    struct TCase {
        int CodePage;
        std::vector<std::string> Sorted;
    };
    const TCase cases[] = {
        {936, {"阿", "嗳", "蔼", "八", "爸", "亟", "猫", "中", "a", "A", "b", "Z"}},
        {950, {"一", "乙", "丁", "乂", "人", "十", "丫", "亍", "口", "中", "龍", "a", "A", "b"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.CodePage);
        TScopedEnv acp("VANTREL_ACP", std::to_string(c.CodePage).c_str());
        Panel->SetSortListBox(false);
        std::vector<std::vector<std::string>> rows;
        for (auto it = c.Sorted.rbegin(); it != c.Sorted.rend(); ++it)
            rows.push_back({*it});
        SetItems(rows, c.CodePage);
        Panel->SetSortListBox(true);
        EXPECT_EQ(Captions(c.CodePage), c.Sorted);
    }
}

// Captions equal but for case are ordered by their sub-item only when case is ignored.
TEST_F(SelectPanelCollationTest, CaseCountsInTheSortUnlessIgnored) {
    struct TCase {
        int CodePage;
        TCheckDuplicate Mode;
        std::vector<std::string> Sorted;
    };
    const TCase cases[] = {
        {936, cd_None, {"中a", "中A", "中b"}},
        {936, cd_CaseInsensitive, {"中A", "中a", "中b"}},
        {950, cd_CheckCase, {"中a", "中A", "中b"}},
        {950, cd_CaseInsensitive, {"中A", "中a", "中b"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.CodePage) + " " + std::to_string(c.Mode));
        TScopedEnv acp("VANTREL_ACP", std::to_string(c.CodePage).c_str());
        Panel->Items()->Clear();
        Panel->SetCheckDuplicate(c.Mode);
        SetItems({{"中b", "1"}, {"中a", "2"}, {"中A", "1"}}, c.CodePage);
        Panel->ItemListView->AlphaSort();
        EXPECT_EQ(Captions(c.CodePage), c.Sorted);
    }
}

} // namespace
