// Masked editors: the text of an empty editor, texts given and typed under a mask.
#include "platform/vcl/MaskEdit.h"
#include "platform/vcl/Form.h"

#include <gtest/gtest.h>

TEST(MaskEditTest, AnEmptyEditorShowsBlanksAndGivesTheMasksText) {
    // A mask can carry two more fields after semicolons: 1 or 0 for whether Text includes the
    // literals, then the character shown for a blank. EditText is what the editor displays, Text
    // what a program reads.
    struct Case {
        const char* Mask;
        const char* Text;
        const char* EditText;
    };
    // With literals kept, blanks become spaces in Text; without them an empty editor gives an
    // empty string. A mask without the extra fields keeps literals and shows underscores, and a
    // backslash makes the next character a literal.
    const Case cases[] = {
        {"!99/99/9999;1;_", "  /  /    ", "__/__/____"},
        {"99:99;0;_", "", "__:__"},
        {"000000;1;_", "      ", "______"},
        {"00:00", "  :  ", "__:__"},
        {"99/99;1;*", "  /  ", "**/**"},
        {"\\A999;0;_", "", "A___"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        TMaskEdit edit(nullptr);
        edit.SetEditMask(c.Mask);
        EXPECT_EQ(edit.Text(), c.Text) << c.Mask;
        EXPECT_EQ(edit.EditText(), c.EditText) << c.Mask;
    }
}

TEST(MaskEditTest, TextsAreFittedToTheMask) {
    struct Case {
        const char* Mask;
        const char* Given;
        const char* Text;
        const char* EditText;
    };
    // A leading exclamation mark moves short text to the right, so 12 under three digits shows as
    // _12. In 1x/2 the x fits no digit position, and the slash carries the 2 on to the next group.
    const Case cases[] = {
        {"9999/99/99;1;_", "2003/05/01", "2003/05/01", "2003/05/01"},
        {"9999/99/99;1;_", "2003/05", "2003/05/  ", "2003/05/__"},
        {"999;0;_", "12", "12", "12_"},
        {"!999;0;_", "12", "12", "_12"},
        {"99:99;0;_", "1230", "1230", "12:30"},
        {">LL;0;_", "ab", "AB", "AB"},
        {"99/99;1;_", "1x/2", "1 /2 ", "1_/2_"},
    };
    for (const Case& c : cases) {
        TMaskEdit edit(nullptr);
        edit.SetEditMask(c.Mask);
        edit.SetText(c.Given);
        EXPECT_EQ(edit.Text(), c.Text) << c.Mask << " " << c.Given;
        EXPECT_EQ(edit.EditText(), c.EditText) << c.Mask << " " << c.Given;
    }
}

TEST(MaskEditTest, TypingFillsTheInputPositionsThatTakeTheCharacter) {
    TForm form(nullptr);
    auto* edit = new TMaskEdit(&form);
    edit->SetParent(&form);
    edit->SetEditMask(">LL-99;1;_");
    edit->SetFocus();
    edit->SetSelStart(0);
    for (char c : std::string("a1b23"))
        edit->Perform(WM_CHAR, static_cast<unsigned char>(c));
    EXPECT_EQ(edit->EditText(), "AB-23"); // the digit 1 fits no letter position
    edit->Perform(WM_CHAR, VK_BACK);
    // Backspace blanks the position and does not shorten the text; Text then shows a space there.
    EXPECT_EQ(edit->EditText(), "AB-2_");
    EXPECT_EQ(edit->Text(), "AB-2 ");
}

TEST(MaskEditTest, ChangingTheMaskKeepsTheTextAndReportsTheChange) {
    TMaskEdit edit(nullptr);
    int changes = 0;
    edit.OnChange = [&](TObject*) { ++changes; };
    edit.SetText("2003");
    edit.SetEditMask("9999;0;_");
    EXPECT_EQ(edit.Text(), "2003");
    // The text already fits the new mask, so both calls together report just one change.
    EXPECT_EQ(changes, 1);
    edit.SetText("");
    // Reset because setting the empty text may have been counted; the next mask changes the text
    // by itself, from nothing to blanks and slashes.
    changes = 0;
    edit.SetEditMask("!99/99/9999;1;_");
    EXPECT_EQ(edit.Text(), "  /  /    ");
    EXPECT_EQ(changes, 1);
    edit.SetEditMask("");
    EXPECT_FALSE(edit.IsMasked());
    // Removing the mask turns the formatted text into ordinary text, slashes and spaces included.
    EXPECT_EQ(edit.Text(), "  /  /    ");
}
