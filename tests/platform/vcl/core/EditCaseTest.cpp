// An editor's character case under code pages 936 and 950: ASCII letters change, double-byte
// characters whose trail byte is a letter never do, whether given whole or typed as two keys.
#include "platform/vcl/Edit.h"
#include "platform/vcl/Form.h"
#include "tests/support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

struct TCaseCase {
    int CodePage;
    TEditCharCase CharCase;
    const char* Character; // UTF-8; a double-byte character with a letter as trail byte
};

const TCaseCase kCases[] = {
    {950, ecUpperCase, "半"}, {950, ecUpperCase, "兀"}, {950, ecLowerCase, "且"},
    {950, ecLowerCase, "乙"}, {936, ecUpperCase, "乥"}, {936, ecUpperCase, "妝"},
    {936, ecLowerCase, "丅"}, {936, ecLowerCase, "奩"},
};

std::string Folded(TEditCharCase charCase, const std::string& ascii) {
    std::string result = ascii;
    for (char& c : result)
        c = static_cast<char>(charCase == ecUpperCase ? std::toupper(c) : std::tolower(c));
    return result;
}

TEST(EditCaseTest, DoubleByteCharactersKeepTheirTrailByte) {
    for (const TCaseCase& c : kCases) {
        SCOPED_TRACE(std::to_string(c.CodePage) + " " + c.Character);
        TScopedEnv acp("VANTREL_ACP", std::to_string(c.CodePage).c_str());
        const AnsiString character = Utf8ToAnsi(c.Character, c.CodePage);
        ASSERT_EQ(character.size(), 2u);
        const std::string expected =
            Folded(c.CharCase, "aB") + c.Character + Folded(c.CharCase, "cD");

        TForm form(nullptr);
        auto* edit = new TEdit(&form);
        edit->SetParent(&form);
        edit->SetText("aB" + character + "cD");
        edit->SetCharCase(c.CharCase);
        EXPECT_EQ(AnsiToUtf8(edit->Text(), c.CodePage), expected);

        edit->SetText("");
        edit->SetFocus();
        for (char key : "aB" + character + "cD")
            edit->Perform(WM_CHAR, static_cast<unsigned char>(key));
        EXPECT_EQ(AnsiToUtf8(edit->Text(), c.CodePage), expected);
    }
}

} // namespace
