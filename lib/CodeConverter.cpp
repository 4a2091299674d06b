// TCodeConverter: converts a form's texts between GB2312 and Big5 and sets its fonts to match.
#include "lib/CodeConverter.h"

#include "lib/LibVCLs.h"
#include "lib/VantrelINI.h"
#include "platform/classes/ClassBuilder.h"
#include "platform/classes/PropertyAccess.h"
#include "platform/classes/StringsInfo.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/ComboBox.h"
#include "platform/vcl/DBNavigator.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/GraphicsInfo.h"
#include "platform/vcl/ListBox.h"
#include "platform/vcl/ListView.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Screen.h"
#include "platform/vcl/StatusBar.h"
#include "ui/SelectPnl.h"

#include <optional>
#include <vector>

namespace {

// The object's methods for a variant (Convert, ConvertArray) and for a text of a list-like
// control, by mode: 1 Big5 to GB2312, 2 GB2312 to Big5; nullptr for the modes that keep texts.
const char* VariantMethod(uint8_t mode) {
    if (mode == 1)
        return "BIG5toGB";
    return mode == 2 ? "GBtoBig5" : nullptr;
}

// These names differ from VariantMethod's in letter case only. ConvertText passes the result
// straight to Invoke, so its callers must keep to modes 1 and 2.
const char* TextMethod(uint8_t mode) {
    if (mode == 1)
        return "Big5ToGB";
    return mode == 2 ? "GBToBig5" : nullptr;
}

// Modes 1 and 2 get the character set they convert to. Modes 0, 3 and 4 choose one without
// converting texts, and an unknown mode gives none, which leaves fonts alone.
std::optional<TFontCharset> ModeCharset(uint8_t mode) {
    switch (mode) {
    case 0:
    case 1:
    case 4:
        return GB2312_CHARSET;
    case 2:
    case 3:
        return CHINESEBIG5_CHARSET;
    default:
        return std::nullopt;
    }
}

// A template, because only the member names matter: it serves the server and the client reader
// alike. The values are copied, so the reader can be a temporary.
template <class TReader>
void CopyCodePages(const TReader& reader, TCodeConverter& converter) {
    converter.SystemCodePage = reader.SystemCodePage;
    converter.UICodePage = reader.UICodePage;
    converter.DBCodePage = reader.DBCodePage;
    converter.UIConvertMode = reader.UIConvertMode;
    converter.DBConvertMode = reader.DBConvertMode;
}

// Lets callers try a property by name on any component: nullptr when there is none of that name
// and type. typeName must name the class T, since the check by name is what justifies the typed
// read.
template <class T>
T* ObjectPropOfType(TComponent* component, const char* name, const char* typeName) {
    if (!HasPropOfType(component, name, typeName))
        return nullptr;
    return GetObjectProp<T>(TObjectRef(component), name);
}

} // namespace

const TEnumInfo& EnumTypeInfo(TDesignType) {
    static const TEnumInfo info("TDesignType", {"dtClient", "dtServer"});
    return info;
}

const TClassInfo& TCodeConverter::StaticClassInfo() {
    static const TClassInfo info = TPublished<TCodeConverter, TComponent>("TCodeConverter")
                                       .Property("DesignType", &TCodeConverter::DesignType);
    return info;
}

// Loads the settings for the default DesignType, so the modes are filled in before SetDesignType
// is called. ConverterObject is not set up here; while it is empty, Convert returns its input and
// ConvertForm does nothing.
TCodeConverter::TCodeConverter(TComponent* owner) : TComponent(owner) {
    LoadCodePages();
}

// The field must be set first, because LoadCodePages reads it to choose the settings file. All
// five code page and mode values are then replaced.
void TCodeConverter::SetDesignType(TDesignType value) {
    DesignType = value;
    LoadCodePages();
}

void TCodeConverter::LoadCodePages() {
    if (DesignType == dtServer)
        return CopyCodePages(TVantrelIniS(), *this);
    CopyCodePages(TVantrelIniC(), *this);
}

// Returns the value unchanged in mode 0, without a converter object, for empty or null values and
// in modes that have no method.
Variant TCodeConverter::Convert(uint8_t mode, const Variant& value) {
    Variant result = value.Deref();
    if (mode == 0 || ConverterObject.IsEmpty() || result.IsEmptyOrNull())
        return result;
    // Comes before the method lookup, so ConvertArray has to cope with modes that have no method.
    if (result.IsArray())
        return ConvertArray(mode, result);
    const char* method = VariantMethod(mode);
    if (method == nullptr)
        return result;
    // The reference points to the local result, so anything the object writes to its argument
    // stays inside this call; the converted value is what Invoke returns.
    return ConverterObject.Invoke(method, {Variant::ByRef(result)});
}

Variant TCodeConverter::ConvertByUIMode(const Variant& value) {
    return Convert(UIConvertMode, value);
}

// Expects ConverterObject to be set, which Convert has checked before coming here. The result has
// the same bounds and nesting as the input.
Variant TCodeConverter::ConvertArray(uint8_t mode, const Variant& value) {
    Variant result = value.Deref();
    if (result.DimCount() == 1) {
        const char* method = VariantMethod(mode);
        // Runs between the array's own bounds, which need not start at 0. Nested arrays are
        // converted recursively; other elements go to the object directly, without Convert's test
        // for empty or null.
        for (int i = result.LowBound(1); i <= result.HighBound(1); ++i) {
            Variant& element = result[i];
            if (element.IsArray())
                element = ConvertArray(mode, element);
            else if (method != nullptr)
                element = ConverterObject.Invoke(method, {element});
        }
        return result;
    }
    if (result.DimCount() == 2) {
        for (int i = result.LowBound(1); i <= result.HighBound(1); ++i)
            for (int j = result.LowBound(2); j <= result.HighBound(2); ++j) {
                // Each cell goes through Convert, so empty and null cells stay as they are and a
                // cell holding an array is converted in turn.
                Variant& element = result.At({i, j});
                element = Convert(mode, element);
            }
    }
    return result; // arrays of three or more dimensions stay as they are
}

// Depends on the system code page and not on UIConvertMode: on code page 950, the Big5 one, the
// caption is converted with mode 2 whatever the mode of the other texts.
void TCodeConverter::ConvertFormCaption(TCustomForm* form) {
    if (SystemCodePage != "950")
        return;
    form->SetCaption(Convert(2, Variant(form->Caption())).AsString());
}

// Works in place, so a second run on the same form would hand already converted texts to the
// object again.
void TCodeConverter::ConvertForm(TCustomForm* form) {
    if (ConverterObject.IsEmpty())
        return;
    const uint8_t mode = UIConvertMode;
    ConvertFormCaption(form);
    // The form's own hint is done here because the loop below visits only the components that the
    // form owns.
    ConvertStrProp(mode, form, "Hint");
    // These fonts belong to the whole application, not to this form, and they are set in mode 0 as
    // well.
    for (TFont* font : {Screen->IconFont(), Screen->HintFont(), Screen->MenuFont()})
        SetFontCharset(mode, font);
    // Switching hints off and on again makes the hint window take the new hint font.
    Application->SetShowHint(!Application->ShowHint());
    Application->SetShowHint(!Application->ShowHint());
    // Mode 0 ends here, so components keep their fonts, texts and styles. Modes 3 and 4 go on:
    // their texts stay, but fonts, styles and menus still change.
    if (mode == 0)
        return;
    for (int i = 0; i < form->ComponentCount(); ++i) {
        // The order matters for combo boxes: ConvertStyle first turns csDropDown into
        // csOwnerDrawVariable, then in modes 1 and 2 ConvertCombo makes it csOwnerDrawFixed.
        ConvertProperties(mode, form->Components(i));
        ConvertClassSpecific(mode, form->Components(i));
    }
}

// Sets name and character set together, or neither when the mode is unknown. The face is the same
// for both character sets.
void TCodeConverter::SetFontCharset(uint8_t mode, TFont* font) {
    std::optional<TFontCharset> charset = ModeCharset(mode);
    if (!charset)
        return;
    font->SetName("SimSun");
    font->SetCharset(*charset);
}

void TCodeConverter::ConvertProperties(uint8_t mode, TComponent* component) {
    // Properties are looked up by name, so components of unrelated classes are handled alike and
    // those without the property are skipped.
    for (const char* name : {"Font", "TitleFont"})
        if (TFont* font = ObjectPropOfType<TFont>(component, name, "TFont"))
            SetFontCharset(mode, font);
    ConvertStrProp(mode, component, "Caption");
    ConvertStrProp(mode, component, "Hint");
    // A combo box keeps its selection through the new items and the new style.
    auto* comboBox = dynamic_cast<TComboBox*>(component);
    // Stays unset for other components and for an empty combo box, which turns off both restoring
    // steps below.
    std::optional<int> itemIndex;
    if (comboBox != nullptr && comboBox->Items()->Count() > 0)
        itemIndex = comboBox->ItemIndex();
    // Only a property of type TStrings is taken; a list view's items are of another type and are
    // left to ConvertListView.
    ConvertStringsProp(mode, component, "Items");
    if (itemIndex)
        comboBox->SetItemIndex(*itemIndex);
    ConvertStringsProp(mode, component, "Lines");
    ConvertStyle(component);
    // Puts the selection back only if the style change lost it. A box that had none was saved as
    // -1 and stays that way here.
    if (itemIndex && comboBox->ItemIndex() < 0)
        comboBox->SetItemIndex(*itemIndex);
    if (auto* panels = ObjectPropOfType<TStatusPanels>(component, "Panels", "TStatusPanels"))
        for (int i = 0; i < panels->Count(); ++i)
            panels->Items(i)->SetText(Convert(mode, Variant(panels->Items(i)->Text())).AsString());
}

// Menus are drawn by the form in every mode that changes fonts; the list-like controls convert
// their texts one by one in the two converting modes. The classes are distinct, so at most one
// of these applies to a component.
void TCodeConverter::ConvertClassSpecific(uint8_t mode, TComponent* component) {
    if (auto* menu = dynamic_cast<TPopupMenu*>(component))
        return menu->SetOwnerDraw(true);
    if (auto* menu = dynamic_cast<TMainMenu*>(component))
        return menu->SetOwnerDraw(true);
    // The list view, panel and navigator branches below end in ConvertText, which has no method
    // name to call in any other mode.
    if (mode != 1 && mode != 2)
        return;
    if (auto* listView = dynamic_cast<TListView*>(component))
        return ConvertListView(mode, listView);
    if (auto* panel = dynamic_cast<TSelectPanel*>(component))
        return ConvertSelectPanel(mode, panel);
    if (auto* comboBox = dynamic_cast<TComboBox*>(component))
        return ConvertCombo(comboBox);
    if (auto* navigator = dynamic_cast<TDBNavigator*>(component))
        return ConvertLines(mode, navigator->Hints());
}

// An empty text is never written back, so the setter runs only when there is something to convert.
void TCodeConverter::ConvertStrProp(uint8_t mode, TComponent* component, const char* name) {
    AnsiString text = GetStrPropByName(component, name);
    if (text.empty())
        return;
    SetStrPropByName(component, name, Convert(mode, Variant(text)).AsString());
}

// The whole list goes through the object as one text and is split into lines again when set,
// unlike ConvertLines, which makes one call per line.
void TCodeConverter::ConvertStringsProp(uint8_t mode, TComponent* component, const char* name) {
    if (auto* strings = ObjectPropOfType<TStrings>(component, name, "TStrings"))
        strings->SetText(Convert(mode, Variant(strings->Text())).AsString());
}

// Takes no mode, so it applies in every mode that ConvertForm carries on with. Styles not named
// here, such as csSimple, stay, and a second call changes nothing more.
void TCodeConverter::ConvertStyle(TComponent* component) {
    TObjectRef object(component);
    if (HasPropOfType(component, "Style", "TComboBoxStyle")) {
        int64_t style = GetOrdProp(object, "Style");
        if (style == csDropDown)
            SetOrdProp(object, "Style", csOwnerDrawVariable);
        else if (style == csDropDownList)
            SetOrdProp(object, "Style", csOwnerDrawFixed);
    }
    if (HasPropOfType(component, "Style", "TListBoxStyle") &&
        GetOrdProp(object, "Style") == lbStandard)
        SetOrdProp(object, "Style", lbOwnerDrawFixed);
}

// Needs mode 1 or 2 and a converter object that is set, because neither is tested here. Empty
// texts return without a call.
AnsiString TCodeConverter::ConvertText(uint8_t mode, const AnsiString& text) {
    if (text.empty())
        return text;
    Variant argument(text);
    return ConverterObject.Invoke(TextMethod(mode), {Variant::ByRef(argument)}).AsString();
}

// Every column caption once, and under each column the item captions (first column) or the
// sub-items of that column where an item has one.
void TCodeConverter::ConvertListView(uint8_t mode, TCustomListView* listView) {
    // Taken before any caption changes, since a sorted list reorders its items on every change.
    std::vector<TListItem*> items;
    for (int r = 0; r < listView->Items()->Count(); ++r)
        items.push_back(listView->Items()->Item(r));
    for (int c = 0; c < listView->Columns()->Count(); ++c) {
        TListColumn* column = listView->Column(c);
        column->SetCaption(ConvertText(mode, column->Caption()));
        // Column 0 shows the item caption, so column c reads sub-item c - 1. An item with one
        // sub-item is converted in columns 0 and 1 and skipped in column 2.
        for (TListItem* item : items) {
            if (c == 0)
                item->SetCaption(ConvertText(mode, item->Caption()));
            else if (c - 1 < item->SubItems()->Count())
                item->SubItems()->SetString(c - 1,
                                            ConvertText(mode, item->SubItems()->Strings(c - 1)));
        }
    }
}

// The hints in place (the panel hands each changed line to its child), the label words and the
// check box's caption through the panel's setters, then the panel's list.
void TCodeConverter::ConvertSelectPanel(uint8_t mode, TSelectPanel* panel) {
    ConvertLines(mode, panel->ChildHints());
    // The words are converted in a copy and handed over whole, so the panel's setter sees the
    // complete new list at once. The copy lives only until this method returns.
    TStringList beginWords = ConvertedCopy(mode, *panel->BeginWords());
    panel->SetBeginWords(&beginWords);
    TStringList finalWords = ConvertedCopy(mode, *panel->FinalWords());
    panel->SetFinalWords(&finalWords);
    panel->SetHintWord(ConvertText(mode, panel->HintWord()));
    ConvertListView(mode, panel->ItemListView);
}

// Replaces line by line and keeps the count, so hints that are matched to buttons or children by
// position stay in place.
void TCodeConverter::ConvertLines(uint8_t mode, TStrings* lines) {
    for (int i = 0; i < lines->Count(); ++i)
        lines->SetString(i, ConvertText(mode, lines->Strings(i)));
}

// Keeps order and count, empty lines included, and leaves the source list untouched.
TStringList TCodeConverter::ConvertedCopy(uint8_t mode, const TStrings& lines) {
    TStringList converted;
    for (const AnsiString& line : lines.Lines())
        converted.Add(ConvertText(mode, line));
    return converted;
}

// Runs after ConvertProperties has restored the selection. Every style but csSimple ends as
// csOwnerDrawFixed, and a box still without a selection moves from -1 to its first item; an index
// of 3 is kept.
void TCodeConverter::ConvertCombo(TComboBox* comboBox) {
    if (comboBox->Style() != csSimple)
        comboBox->SetStyle(csOwnerDrawFixed);
    if (comboBox->ItemIndex() < 0)
        comboBox->SetItemIndex(0);
}
