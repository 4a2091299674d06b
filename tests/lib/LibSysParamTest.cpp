// Tests of the parameter-array and selection-condition helpers.
#include "lib/LibSys.h"

#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

namespace {

// Goes through AnsiString so that the variant holds an ANSI string, the form most cases need; a
// wide string is tested on its own.
Variant Text(const char* text) {
    return Variant(AnsiString(text));
}
// Builds the marked range: marker in element 0, start in 1, end in 2. Either end may be empty,
// null or unassigned to leave that side open.
Variant Range(const Variant& lo, const Variant& hi) {
    return Variant::ArrayOf({Variant(kRangeMarker), lo, hi});
}
// Puts the marker in front, so the first real item is element 1. The vector is taken by value
// because it is changed and then moved into the array.
Variant List(std::vector<Variant> items) {
    items.insert(items.begin(), Variant(kListMarker));
    return Variant::ArrayOf(std::move(items));
}

struct ConditionCase {
    const char* Name;
    // The clause before the call. When empty, the condition is introduced by "Where "; otherwise
    // it is joined with " and ".
    AnsiString Where;
    const char* Field;
    // A marked list, a marked range, an unmarked array read as start and end, or a scalar read as
    // the start alone.
    Variant Value;
    // Kind 1 quotes the values as text, and 2 and 3 write them as bare numbers. With 9, which is
    // no known kind, a range adds nothing, while a list ignores the kind altogether.
    int Kind;
    AnsiString ExpectedWhere;
    // The condition alone. One made from a range starts with a blank and one made from a list does
    // not, which is why "Where" is followed by two blanks in the first and one in the second.
    AnsiString ExpectedCondition;
};

void PrintTo(const ConditionCase& c, std::ostream* os) {
    *os << c.Name;
}

// A clause that already has a condition, so that the cases show the joining with " and " as well
// as a clause left untouched.
const AnsiString kOpenWhere = " Where TB029<> 'Y'";

class AddSelectionConditionTest : public testing::TestWithParam<ConditionCase> {};

TEST_P(AddSelectionConditionTest, AppendsTheConditionSpacedExactly) {
    const ConditionCase& c = GetParam();
    AnsiString where = c.Where;
    // Starts with old text to prove that the call overwrites it, even with an empty string when no
    // condition results.
    AnsiString condition = "stale";
    AddSelectionCondition(where, c.Field, c.Value, c.Kind, condition);
    EXPECT_EQ(where, c.ExpectedWhere);
    EXPECT_EQ(condition, c.ExpectedCondition);
}

// Two different ends give Between, equal ends "=", a start alone ">=", and an end alone "<=" plus
// IS NULL, so that rows without a value are kept. Text is compared and written as it is: 'a' to
// 'A' stays a Between, blanks remain and quotes are doubled. Numbers are trimmed first, so "1.5"
// and " 1.5" are equal. An end that is no number counts as missing: "abc" to "5" gives "<=5", and
// "1) OR (1=1" alone leaves the clause unchanged. Lists drop empty, null and unassigned items and
// take the first element of a pair.
INSTANTIATE_TEST_SUITE_P(
    Forms, AddSelectionConditionTest,
    testing::Values(
        ConditionCase{"RangeAfterCondition", kOpenWhere, "TA002", Range(Text("A100"), Text("A199")),
                      1, kOpenWhere + " and  (TA002 Between 'A100' and 'A199') ",
                      " (TA002 Between 'A100' and 'A199') "},
        ConditionCase{"RangeToOnly", "", "TA002", Range(Text(""), Text("B")), 1,
                      "Where  (TA002<= 'B' OR TA002 IS NULL )", " (TA002<= 'B' OR TA002 IS NULL )"},
        ConditionCase{"RangeEqualEnds", "", "TA002", Range(Text("A"), Text("A")), 1,
                      "Where  (TA002='A') ", " (TA002='A') "},
        ConditionCase{"RangeEndsDifferInCase", "", "TA002", Range(Text("a"), Text("A")), 1,
                      "Where  (TA002 Between 'a' and 'A') ", " (TA002 Between 'a' and 'A') "},
        ConditionCase{"RangeBlanksKept", "", "TA002", Range(Text(" A"), Text(" A")), 1,
                      "Where  (TA002=' A') ", " (TA002=' A') "},
        ConditionCase{"RangeFromOnly", "", "TA002", Range(Text("A"), Variant()), 1,
                      "Where  (TA002>= 'A')", " (TA002>= 'A')"},
        ConditionCase{"RangeBothEmpty", kOpenWhere, "TA002", Range(Text(""), Variant::Null()), 1,
                      kOpenWhere, ""},
        ConditionCase{"RangeWithoutEnd", "", "TA002",
                      Variant::ArrayOf({Variant(kRangeMarker), Text("A")}), 1,
                      "Where  (TA002>= 'A')", " (TA002>= 'A')"},
        ConditionCase{"RangeUnreadableStart", "", "TA002",
                      Range(Variant::ArrayOf({Text("X")}), Text("B")), 1,
                      "Where  (TA002<= 'B' OR TA002 IS NULL )", " (TA002<= 'B' OR TA002 IS NULL )"},
        ConditionCase{"QuoteDoubled", "", "TA002", Range(Text("O'Neil"), Text("O'Neil")), 1,
                      "Where  (TA002='O''Neil') ", " (TA002='O''Neil') "},
        ConditionCase{"InjectionStaysLiteral", "", "TA002", Text("x') OR 1=1 --"), 1,
                      "Where  (TA002>= 'x'') OR 1=1 --')", " (TA002>= 'x'') OR 1=1 --')"},
        ConditionCase{"ScalarIsFrom", "", "TA002", Text("A"), 1, "Where  (TA002>= 'A')",
                      " (TA002>= 'A')"},
        ConditionCase{"NumberScalarAsText", "", "TA002", Variant(int32_t{5}), 1,
                      "Where  (TA002>= '5')", " (TA002>= '5')"},
        ConditionCase{"UnmarkedArray", "", "TA002", Variant::ArrayOf({Text("A"), Text("B")}), 1,
                      "Where  (TA002 Between 'A' and 'B') ", " (TA002 Between 'A' and 'B') "},
        ConditionCase{"UnmarkedArrayOneElement", "", "TA002", Variant::ArrayOf({Text("A")}), 1,
                      "Where  (TA002>= 'A')", " (TA002>= 'A')"},
        ConditionCase{"Absent", kOpenWhere, "TA002", Variant(), 1, kOpenWhere, ""},
        ConditionCase{"Null", "", "TA002", Variant::Null(), 1, "", ""},
        ConditionCase{"List", "", "TB025", List({Text("A"), Text(""), Text("C")}), 1,
                      "Where (TB025 IN ('A', 'C'))", "(TB025 IN ('A', 'C'))"},
        ConditionCase{"ListAfterCondition", kOpenWhere, "TB025", List({Text("A")}), 1,
                      kOpenWhere + " and (TB025 IN ('A'))", "(TB025 IN ('A'))"},
        ConditionCase{"ListOfCodeNamePairs", "", "TB025",
                      List({Variant::ArrayOf({Text("C1"), Text("Name 1")}), Variant::Null(),
                            Variant(), Variant::ArrayOf({Text("C'2"), Text("Name 2")})}),
                      1, "Where (TB025 IN ('C1', 'C''2'))", "(TB025 IN ('C1', 'C''2'))"},
        ConditionCase{"ListOnlyMarker", kOpenWhere, "TB025", List({}), 1, kOpenWhere, ""},
        ConditionCase{"ListOnlyEmptyItems", "", "TB025", List({Text(""), Variant::Null()}), 1, "",
                      ""},
        ConditionCase{"ListIgnoresKind", "", "TB025", List({Text("A")}), 9,
                      "Where (TB025 IN ('A'))", "(TB025 IN ('A'))"},
        ConditionCase{"RangeOfUnknownKind", kOpenWhere, "TA002", Range(Text("A"), Text("B")), 9,
                      kOpenWhere, ""},
        ConditionCase{"NumericBetween", "", "QTY", Range(Text(" 10 "), Text("20")), 2,
                      "Where  (QTY Between 10 and 20) ", " (QTY Between 10 and 20) "},
        ConditionCase{"NumericEqual", "", "QTY", Range(Text("1.5"), Text(" 1.5")), 3,
                      "Where  (QTY=1.5) ", " (QTY=1.5) "},
        ConditionCase{"NumericFrom", "", "QTY", Text("-2"), 2, "Where  (QTY>=-2)", " (QTY>=-2)"},
        ConditionCase{"NumericToWithBadStart", "", "QTY", Range(Text("abc"), Text("5")), 3,
                      "Where  (QTY<=5 OR QTY IS NULL )", " (QTY<=5 OR QTY IS NULL )"},
        ConditionCase{"NumericRejectsSql", kOpenWhere, "QTY", Text("1) OR (1=1"), 2, kOpenWhere,
                      ""}),
    [](const testing::TestParamInfo<ConditionCase>& info) { return info.param.Name; });

// With the last two arguments left out, the value is treated as text, as with kind 1.
TEST(AddSelectionConditionTest, ConditionCanBeLeftOut) {
    AnsiString where;
    AddSelectionCondition(where, "TA002", Text("A"));
    EXPECT_EQ(where, "Where  (TA002>= 'A')");
}

// Only an array can be a list or a range, and only its element 0 decides. The marker may be an
// ANSI or a wide string. A plain string equal to the marker, a marker nested one array deeper and
// an array without elements are all kSelectionOther.
TEST(GetSelectionKindTest, ClassifiesByElementZero) {
    struct Case {
        Variant Value;
        int Expected;
    };
    const Case cases[] = {
        {List({Text("A")}), kSelectionList},
        {Variant::ArrayOf({Variant(WideString(u"\x05"))}), kSelectionList},
        {Range(Text("A"), Text("B")), kSelectionRange},
        {Variant::ArrayOf({Text("A"), Text("B")}), kSelectionOther},
        {Variant::ArrayOf({Variant::ArrayOf({Variant(kListMarker)})}), kSelectionOther},
        {Variant::CreateArray({{0, -1}}), kSelectionOther},
        {Text("\x05"), kSelectionOther},
        {Variant(), kSelectionOther},
        {Variant::Null(), kSelectionOther},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(GetSelectionKind(cases[i].Value), cases[i].Expected) << "case " << i;
}

// Parameters: 0 scalar, 1 list, 2 range, 3 unmarked array, 4 null, 5 empty, 6 list of pairs,
// 7 list with an empty item.
Variant SampleParams() {
    // The position in this array is the Index that the tests below pass. In 1, 2, 6 and 7 element
    // 0 is a marker, so their items begin at 1; in 3 they begin at 0.
    return Variant::ArrayOf({
        Text("X"),
        List({Text("A"), Text("B"), Text("C")}),
        Range(Text("L"), Text("H")),
        Variant::ArrayOf({Text("U0"), Text("U1")}),
        Variant::Null(),
        Variant(),
        List({Variant::ArrayOf({Text("C1"), Text("N1")}),
              Variant::ArrayOf({Text("C2"), Text("N2")})}),
        List({Text("A"), Variant()}),
    });
}

TEST(GetParamValueTest, ReadsItemsWithClamping) {
    struct Case {
        uint16_t Index;
        // -1 asks for the whole parameter; 0 and above select an element.
        int32_t Item;
        // -1 asks for the whole item. Other values select within an item that is an array and have
        // no effect on a scalar item.
        int32_t SubItem;
        Variant Expected;
    };
    const Variant params = SampleParams();
    // Marked arrays clamp the item to their real items: in list 1 item 0 gives "A" and item 7
    // gives "C", the last. The sub-item is clamped as well, so 9 gives "N2" and -5 gives "C2". An
    // index past the end gives an unassigned value. Null and unassigned values come back as they
    // are when asked for whole, but as empty text once an item or sub-item is selected in them.
    const Case cases[] = {
        {8, 0, -1, Variant()},  {65535, -1, -1, Variant()},
        {0, -1, -1, Text("X")}, {0, 0, -1, Text("X")},
        {0, 3, 2, Text("X")},   {1, -1, -1, params[1]},
        {1, 0, -1, Text("A")},  {1, 2, -1, Text("B")},
        {1, 7, -1, Text("C")},  {1, 1, 0, Text("A")},
        {2, 0, -1, Text("L")},  {2, 2, -1, Text("H")},
        {2, 5, 0, Text("H")},   {3, 0, -1, Text("U0")},
        {3, 1, -1, Text("U1")}, {4, -1, -1, Variant::Null()},
        {4, 0, -1, Text("")},   {5, -1, -1, Variant()},
        {5, 0, -1, Text("")},   {6, 1, -1, Variant::ArrayOf({Text("C1"), Text("N1")})},
        {6, 2, 0, Text("C2")},  {6, 2, 1, Text("N2")},
        {6, 2, 9, Text("N2")},  {6, 2, -5, Text("C2")},
        {7, 2, -1, Variant()},  {7, 2, 0, Text("")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetParamValue(params, c.Index, c.Item, c.SubItem), c.Expected)
            << "index " << c.Index << " item " << c.Item << " sub-item " << c.SubItem;
}

// Clamping has limits. Item numbers below -1 raise an error for lists, ranges and unmarked arrays
// alike. An unmarked array is not clamped at the top either: parameter 3 has elements 0 and 1, so
// item 2 raises.
TEST(GetParamValueTest, ItemOutOfRangeRaisesBoundsError) {
    struct Case {
        uint16_t Index;
        int32_t Item;
    };
    const Variant params = SampleParams();
    const Case cases[] = {{1, -2}, {2, -3}, {3, 2}, {3, -2}};
    for (const Case& c : cases)
        EXPECT_THROW(GetParamValue(params, c.Index, c.Item, -1), EVariantError)
            << "index " << c.Index << " item " << c.Item;
}

// Here the parameter array itself is no array, so even index 0 finds nothing and no error is
// raised.
TEST(GetParamValueTest, IndexOutsideANonArrayGivesUnassigned) {
    EXPECT_TRUE(GetParamValue(Text("X"), 0, -1, -1).IsEmpty());
    EXPECT_TRUE(GetParamValue(Variant(), 0, 0, -1).IsEmpty());
}

} // namespace
