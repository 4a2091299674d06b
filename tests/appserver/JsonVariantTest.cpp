// The JSON form of variants that the vantrel command reads batch parameters in.
#include "appserver/jobhost/JsonVariant.h"
#include "platform/os/Files.h"
#include "platform/rtl/Exceptions.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

// Checks the translation between JSON texts and variants in both directions, and the errors for
// input that has no variant form. FromJson parses a text with nlohmann::json and passes the result
// to JsonToVariant, so the tables of cases can hold plain JSON. An error in a parsed value is
// named by its position in the arrays; an error in a file's syntax is named by line and column.
Variant FromJson(const std::string& text) {
    return JsonToVariant(nlohmann::json::parse(text));
}

TEST(JsonVariantTest, EveryFormGivesItsKindAndValue) {
    struct Case {
        const char* Json;
        Variant Expected;
    };
    // 5000000000 lies beyond the int32_t range and so is expected as int64_t; 1e3 is whole but
    // expected as a double. TDateTime(-1.25) is day -1, 1899-12-29, with the fraction .25 counted
    // forward from midnight: 06:00.
    const Case cases[] = {
        {R"("完成")", Variant(u"完成")},
        {R"("\u0004")", Variant(u"\u0004")},
        {"12", Variant(12)},
        {"-2147483648", Variant(int32_t{-2147483648})},
        {"5000000000", Variant(int64_t{5000000000})},
        {"0.5", Variant(0.5)},
        {"1e3", Variant(1000.0)},
        {"true", Variant(true)},
        {"null", Variant::Null()},
        {R"({"empty": true})", Variant()},
        {R"({"date": "2004-02-29T00:00:00"})", Variant(EncodeDate(2004, 2, 29))},
        {R"({"date": "1899-12-29T06:00:00"})", Variant(TDateTime(-1.25))},
        {R"({"date": "2004-02-29"})", Variant(EncodeDate(2004, 2, 29))},
        {R"({"currency": "12.3400"})", Variant(Currency{123400})},
        {R"([1, ["a", null]])",
         Variant::ArrayOf({Variant(1), Variant::ArrayOf({Variant(u"a"), Variant::Null()})})},
        {"[]", Variant::ArrayOf({})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Json);
        Variant value = FromJson(c.Json);
        EXPECT_EQ(value.Type(), c.Expected.Type());
        EXPECT_TRUE(value == c.Expected) << VarTypeName(value.Type());
        if (value.IsArray()) {
            // JSON carries no lower bound, so an array read from it starts at 0 and element n of
            // the text is index n.
            EXPECT_EQ(value.LowBound(), 0);
        }
        // The way back starts from the expected variant, not from the text, so two spellings of
        // one date can share an expected value.
        EXPECT_TRUE(JsonToVariant(VariantToJson(c.Expected)) == c.Expected)
            << VariantToJson(c.Expected).dump();
    }
}

TEST(JsonVariantTest, AnsiTextsTakeTheirUtf8Form) {
    EXPECT_EQ(VariantToJson(Variant(Utf8ToAnsi("完成"))), nlohmann::json("完成"));
    EXPECT_EQ(VariantToJson(Variant::ArrayOf({Variant("\x04"), Variant("a")})),
              nlohmann::json::array({"\x04", "a"}));
}

TEST(JsonVariantTest, UnknownObjectFormsNameTheirPosition) {
    struct Case {
        const char* Json;
        const char* Position;
    };
    // A position is the path of indexes from the outermost array: in [1, [{"currency": "12,34"}]]
    // the bad object is element 0 of element 1, hence [1][0].
    const Case cases[] = {
        {R"({"date": "2004-02-30"})", "the value"},
        {R"([1, {"date": "2004/02/29"}])", "[1]"},
        {R"([1, [{"currency": "12,34"}]])", "[1][0]"},
        {R"([{"currency": 12}])", "[0]"},
        {R"([{"empty": false}])", "[0]"},
        {R"([{"text": "a"}])", "[0]"},
        {R"([{}])", "[0]"},
        {R"([{"empty": true, "date": "2004-02-29"}])", "[0]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Json);
        try {
            FromJson(c.Json);
            ADD_FAILURE() << "no exception";
        } catch (const EConvertError& e) {
            // rfind with start 0 can match only at the very beginning, so 0 means that the message
            // opens with the position.
            EXPECT_EQ(e.Message.rfind(std::string(c.Position) + ": ", 0), 0u) << e.Message;
        }
    }
}

TEST(JsonVariantTest, MalformedFileNamesLineAndColumn) {
    TTempDir dir;
    // The x stands after two spaces on the third line; lines and columns both count from 1.
    WriteFileBytes(dir / "params.json", "[\"a\",\n  1,\n  x]\n");
    try {
        ReadJsonVariantFile(dir / "params.json");
        ADD_FAILURE() << "no exception";
    } catch (const EConvertError& e) {
        EXPECT_NE(e.Message.find("line 3, column 3"), std::string::npos) << e.Message;
    }
    EXPECT_THROW(ReadJsonVariantFile(dir / "missing.json"), EInOutError);
}

} // namespace
