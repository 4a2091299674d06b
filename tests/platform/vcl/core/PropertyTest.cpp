// Published properties by name: declared type names, reading and writing each kind.
#include "platform/classes/PropertyAccess.h"
#include "platform/vcl/Bevel.h"
#include "platform/vcl/ComboBox.h"
#include "platform/vcl/DBNavigator.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/GraphicsInfo.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/ListBox.h"
#include "platform/vcl/ListView.h"
#include "platform/vcl/Memo.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StatusBar.h"

#include <gtest/gtest.h>

#include <memory>

// Properties are looked up by name on live components, then the result is compared with what the
// typed getters report. Values pass in both directions: written by name and read through the
// component, or set on the component and read by name. The access functions are split by kind
// (string, ordinal, enumeration, set, object), and using the wrong kind or an unknown value raises
// EPropertyError. Components are created with the form as owner, so they're freed with it.
TEST(PropertyTest, PropertiesCarryTheirDeclaredTypeNames) {
    TForm form(nullptr);
    struct Case {
        TComponent* Component;
        const char* Property;
        const char* TypeName; // "" for no such published property
    };
    // The names are those of the declaration, so Caption gives "TCaption" and Hint plain "string".
    // Lower-case "caption" shows that the lookup ignores case. An empty result covers both a
    // property that isn't published, such as a bevel's Font, and a null component.
    const Case cases[] = {
        {new TLabel(&form), "Font", "TFont"},
        {new TLabel(&form), "caption", "TCaption"},
        {new TLabel(&form), "Hint", "string"},
        {new TLabel(&form), "Alignment", "TAlignment"},
        {new TBevel(&form), "Font", ""},
        {new TBevel(&form), "Caption", ""},
        {new TComboBox(&form), "Items", "TStrings"},
        {new TComboBox(&form), "Style", "TComboBoxStyle"},
        {new TComboBox(&form), "ItemIndex", ""},
        {new TListBox(&form), "Style", "TListBoxStyle"},
        {new TMemo(&form), "Lines", "TStrings"},
        {new TStatusBar(&form), "Panels", "TStatusPanels"},
        {new TListView(&form), "Items", "TListItems"},
        {new TListView(&form), "Columns", "TListColumns"},
        {new TDBNavigator(&form), "Hints", "TStrings"},
        {new TMainMenu(&form), "OwnerDraw", "Boolean"},
        {new TPopupMenu(&form), "OwnerDraw", "Boolean"},
        {new TEdit(&form), "Color", "TColor"},
        {&form, "BorderIcons", "TBorderIcons"},
        {&form, "ClientWidth", "Integer"},
        {nullptr, "Font", ""},
    };
    // The message guards against the last row, whose component is null and has no class name to
    // print.
    for (const Case& c : cases)
        EXPECT_EQ(PropTypeName(c.Component, c.Property), c.TypeName)
            << (c.Component ? c.Component->ClassName() : "none") << "." << c.Property;
}

TEST(PropertyTest, StringPropertiesReadAndWriteThroughTheSetter) {
    TForm form(nullptr);
    auto* label = new TLabel(&form);
    label->SetParent(&form);
    SetStrProp(label, "Caption", "A longer caption");
    EXPECT_EQ(label->Caption(), "A longer caption");
    EXPECT_EQ(GetStrProp(label, "CAPTION"), "A longer caption");
    // Measured while the long caption is set, so that the shorter one can be seen to shrink the
    // label.
    int wide = label->Width();
    SetStrProp(label, "Caption", "A");
    EXPECT_LT(label->Width(), wide); // the setter ran: the label sized itself again
    SetStrProp(&form, "Hint", "form hint");
    EXPECT_EQ(form.Hint(), "form hint");
}

TEST(PropertyTest, EnumerationsAndSetsGoByValueName) {
    TForm form(nullptr);
    auto* combo = new TComboBox(&form);
    EXPECT_EQ(GetEnumProp(combo, "Style"), "csDropDown");
    SetEnumProp(combo, "Style", "csOwnerDrawVariable");
    EXPECT_EQ(combo->Style(), csOwnerDrawVariable);
    // The ordinal is the value's position counted from zero: csDropDown is 0 and
    // csOwnerDrawVariable, the fifth style, is 4.
    EXPECT_EQ(GetOrdProp(combo, "Style"), 4);
    // lbStandard is a list box style. A value name must belong to the property's own enumeration,
    // even if another type knows it.
    EXPECT_THROW(SetEnumProp(combo, "Style", "lbStandard"), EPropertyError);
    // A Boolean is read as an enumeration whose value names are "False" and "True".
    EXPECT_EQ(GetEnumProp(combo, "Visible"), "True");

    // The set of a newly created form, written as a bracketed list with its elements separated by
    // a comma and a space.
    EXPECT_EQ(GetSetProp(&form, "BorderIcons"), "[biSystemMenu, biMinimize, biMaximize]");
    SetSetProp(&form, "BorderIcons", "[biSystemMenu]");
    EXPECT_EQ(form.BorderIcons(), TBorderIcons{biSystemMenu});
    // Empty brackets are a valid value and clear the set; they don't leave it as it was.
    SetSetProp(&form, "BorderIcons", "[]");
    EXPECT_TRUE(form.BorderIcons().Empty());
    EXPECT_THROW(SetSetProp(&form, "BorderIcons", "[biClose]"), EPropertyError);
}

TEST(PropertyTest, ClassPropertiesAreReachableAsObjects) {
    TForm form(nullptr);
    auto* label = new TLabel(&form);
    EXPECT_EQ(GetObjectProp<TFont>(label, "Font"), label->Font());
    // The reference leads to the label's own font and not to a copy, so the two writes below show
    // up in label->Font().
    TObjectRef font = GetObjectProp(label, "Font");
    SetStrProp(font, "Name", "SimSun");
    SetOrdProp(font, "Charset", CHINESEBIG5_CHARSET);
    EXPECT_EQ(label->Font()->Name(), "SimSun");
    EXPECT_EQ(label->Font()->Charset(), CHINESEBIG5_CHARSET);
    // Changing the font through the reference also detached the label from its parent's font, just
    // as a direct change would.
    EXPECT_FALSE(label->ParentFont());

    auto* combo = new TComboBox(&form);
    GetObjectProp<TStrings>(combo, "Items")->Add("one");
    EXPECT_EQ(combo->Items()->Count(), 1);
    // The typed form returns null when the object isn't of the requested class, where the setters
    // raise an error instead.
    EXPECT_EQ(GetObjectProp<TFont>(combo, "Items"), nullptr); // not a font

    auto* bar = new TStatusBar(&form);
    bar->Panels()->Add()->SetText("first");
    // Asking for a base class works: the status panels come back as a plain TCollection, whose
    // items can again be read by property name.
    auto* panels = GetObjectProp<TCollection>(bar, "Panels");
    ASSERT_NE(panels, nullptr);
    EXPECT_EQ(GetStrProp(panels->Items(0), "Text"), "first");
}

TEST(PropertyTest, ComponentReferencesAcceptOnlyTheDeclaredClass) {
    TForm form(nullptr);
    auto* label = new TLabel(&form);
    auto* edit = new TEdit(&form);
    SetObjectProp(label, "FocusControl", edit);
    EXPECT_EQ(label->FocusControl(), edit);
    // A label isn't a windowed control and can't take the focus, so it is refused, while the edit
    // above is accepted.
    EXPECT_THROW(SetObjectProp(label, "FocusControl", new TLabel(&form)), EPropertyError);
    // An empty reference is how a component property is set back to null.
    SetObjectProp(label, "FocusControl", TObjectRef());
    EXPECT_EQ(label->FocusControl(), nullptr);
}

TEST(PropertyTest, MisuseRaisesPropertyErrors) {
    TForm form(nullptr);
    auto* label = new TLabel(&form);
    auto* list = new TListView(&form);
    // Three misuses: a name that doesn't exist, a string read of an object property, and an
    // ordinal write to a string property.
    EXPECT_THROW(GetStrProp(label, "NoSuchProperty"), EPropertyError);
    EXPECT_THROW(GetStrProp(label, "Font"), EPropertyError);
    EXPECT_THROW(SetOrdProp(label, "Caption", 1), EPropertyError);
    // The query answers false for a null component or an empty name and doesn't throw, so it can
    // be called before the other functions.
    EXPECT_FALSE(IsPublishedProp(nullptr, "Caption"));
    EXPECT_FALSE(IsPublishedProp(label, ""));
    EXPECT_TRUE(IsPublishedProp(list, "Items"));
}

TEST(PropertyTest, AssigningACollectionCopiesEachItemsProperties) {
    TForm form(nullptr);
    auto* source = new TListView(&form);
    auto* target = new TListView(&form);
    // This column must be gone after the assignment, which makes the expected count 2 and not 3.
    target->Columns()->Add()->SetCaption("old");
    TListColumn* code = source->Columns()->Add();
    code->SetCaption("Code");
    // A special width value. It has to arrive in the copy as it is, not as a width measured from
    // the text.
    code->SetWidth(ColumnTextWidth);
    source->Columns()->Add()->SetAlignment(taRightJustify);
    target->SetColumns(source->Columns());
    ASSERT_EQ(target->Columns()->Count(), 2);
    EXPECT_EQ(target->Column(0)->Caption(), "Code");
    EXPECT_EQ(target->Column(0)->Width(), ColumnTextWidth);
    EXPECT_EQ(target->Column(1)->Alignment(), taRightJustify);
    // List items and columns are both collections, but of different item classes, so the
    // assignment is refused.
    EXPECT_THROW(target->Columns()->Assign(*target->Items()), EConvertError);
}
