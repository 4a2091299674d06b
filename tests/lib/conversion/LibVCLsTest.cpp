// Published properties by name: string values, writes and declared type names.
#include "lib/LibVCLs.h"
#include "platform/vcl/ComboBox.h"
#include "platform/vcl/ListView.h"

#include <gtest/gtest.h>

namespace {

// Exercises property access by name on live components, once for string values and once for
// declared types. Lookups that cannot succeed, through an unknown name or a null component, must
// give an empty string or false, and such writes must pass without effect.
TEST(LibVCLsTest, ReadsAndWritesStringProperties) {
    TComponentPtr<TComboBox> comboBox(CreateComponent<TComboBox>(nullptr));
    comboBox->SetHint("hint");
    comboBox->Tag = 7;
    struct Case {
        const TComponent* Component;
        const char* Name;
        const char* Expected;
    };
    // Names match without regard to case. Tag exists but is not a string property, so it reads as
    // empty and not as "7".
    const Case cases[] = {
        {comboBox.get(), "Hint", "hint"}, {comboBox.get(), "hint", "hint"},
        {comboBox.get(), "Tag", ""},      {comboBox.get(), "NoSuchProperty", ""},
        {comboBox.get(), "", ""},         {nullptr, "Hint", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetStrPropByName(c.Component, c.Name), c.Expected) << c.Name;

    SetStrPropByName(comboBox.get(), "Hint", "new hint");
    SetStrPropByName(comboBox.get(), "Tag", "8");
    SetStrPropByName(comboBox.get(), "NoSuchProperty", "x");
    SetStrPropByName(nullptr, "Hint", "x");
    // Of the four writes only the one to Hint takes effect; Tag keeps 7 although "8" was written.
    EXPECT_EQ(comboBox->Hint(), "new hint");
    EXPECT_EQ(comboBox->Tag, 7);
}

TEST(LibVCLsTest, TellsDeclaredPropertyTypes) {
    TComponentPtr<TComboBox> comboBox(CreateComponent<TComboBox>(nullptr));
    TComponentPtr<TListView> listView(CreateComponent<TListView>(nullptr));
    struct Case {
        const TComponent* Component;
        const char* Name;
        const char* TypeName;
        bool Expected;
    };
    // The type name ignores case too, but must be the property's own: Items is a TStrings on the
    // combo box and not on the list view. An unknown property does not match even an empty type
    // name.
    const Case cases[] = {
        {comboBox.get(), "Items", "TStrings", true},
        {comboBox.get(), "items", "tstrings", true},
        {comboBox.get(), "Style", "TComboBoxStyle", true},
        {comboBox.get(), "Font", "TFont", true},
        {comboBox.get(), "Style", "TListBoxStyle", false},
        {listView.get(), "Items", "TStrings", false},
        {comboBox.get(), "NoSuchProperty", "", false},
        {nullptr, "Items", "TStrings", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HasPropOfType(c.Component, c.Name, c.TypeName), c.Expected)
            << c.Name << " " << c.TypeName;
}

} // namespace
