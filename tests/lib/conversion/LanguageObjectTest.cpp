// The language objects, created by ProgID through the hive and called by method name.
#include "platform/com/OleObject.h"
#include "tests/lib/conversion/ConversionInstallation.h"

#include <gtest/gtest.h>

namespace {

// Checks the two conversion directions of the language object through late-bound calls: narrow
// strings change code page, wide strings change characters, and other values come back as they
// were. Each test gets a fresh installation and an object created from its hive.
class LanguageObjectTest : public ::testing::Test {
protected:
    // Must be declared before object_: members are built in this order, and creating the object
    // needs the hive that the installation puts in place.
    TConversionInstallation installation_;
    Variant object_ = CreateOleObject("LanguageS.Class1");
};

TEST_F(LanguageObjectTest, ConvertsTextsBetweenTheCodePages) {
    struct Case {
        const char* Method;
        std::string Argument;
        std::string Expected;
    };
    // The method names differ in case on purpose, as in GBtoBig5 and GBToBig5: both spellings must
    // reach the same method. A character without a counterpart becomes a single question mark, and
    // its neighbours are kept.
    const Case cases[] = {
        {"GBtoBig5", GB("批处理进度显示"), Big5("批處理進度顯示")},
        {"GBToBig5", GB("报表作业处理进度-[Tolvek47]"), Big5("報表作業處理進度-[Tolvek47]")},
        {"BIG5toGB", Big5("批處理進度顯示"), GB("批处理进度显示")},
        {"Big5ToGB", Big5("審核作業進度顯示"), GB("审核作业进度显示")},
        {"GBtoBig5", "Tolvek47", "Tolvek47"},
        {"BIG5toGB", "", ""},
        // Pinyin letters are GB2312 characters that Big5 lacks.
        {"GBtoBig5", GB("a\u01ceb"), "a?b"},
        // A byte that starts no Big5 character.
        {"BIG5toGB", "x\x80y", "x?y"},
    };
    for (const Case& c : cases) {
        Variant result = object_.Invoke(c.Method, {Variant(c.Argument)});
        EXPECT_EQ(result.Type(), varString) << c.Method << " " << c.Argument;
        EXPECT_EQ(result.AsString(), c.Expected) << c.Method << " " << c.Argument;
    }
}

TEST_F(LanguageObjectTest, ConvertsByReferenceArgumentsInPlace) {
    Variant text(GB("批处理"));
    // By reference, the converted text must appear both in the caller's variable and in the
    // result.
    Variant result = object_.Invoke("GBToBig5", {Variant::ByRef(text)});
    EXPECT_EQ(text.AsString(), Big5("批處理"));
    EXPECT_EQ(result.AsString(), Big5("批處理"));
}

TEST_F(LanguageObjectTest, ConvertsWideTextsAsUnicode) {
    Variant result = object_.Invoke("GBtoBig5", {Variant(u"批处理进度")});
    EXPECT_EQ(result.Type(), varOleStr);
    EXPECT_EQ(result.AsWideString(), u"批處理進度");
    EXPECT_EQ(object_.Invoke("BIG5toGB", {Variant(u"進度顯示")}).AsWideString(), u"进度显示");
}

TEST_F(LanguageObjectTest, ReturnsOtherValuesUnchanged) {
    // The array holds a GB2312 string, yet it too must come back equal: elements are not
    // converted.
    const Variant values[] = {Variant(),    Variant::Null(), Variant(int32_t{5}),
                              Variant(2.5), Variant(true),   Variant::ArrayOf({Variant(GB("批"))})};
    for (const Variant& value : values) {
        // A by-reference call could write to its argument, so it gets a copy, and the original
        // remains for comparison.
        Variant argument = value;
        EXPECT_EQ(object_.Invoke("GBtoBig5", {value}), value) << VarTypeName(value.Type());
        EXPECT_EQ(object_.Invoke("BIG5toGB", {Variant::ByRef(argument)}), value);
        EXPECT_EQ(argument, value);
    }
}

TEST_F(LanguageObjectTest, ServesTheClientProgIdToo) {
    Variant client = CreateOleObject("LanguageC.Class1");
    EXPECT_EQ(client.Invoke("GBtoBig5", {Variant(GB("显示"))}).AsString(), Big5("顯示"));
}

} // namespace
