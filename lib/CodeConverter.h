// TCodeConverter: converts a form's texts between GB2312 and Big5 and sets its fonts to match.
#pragma once

#include "platform/classes/Component.h"
#include "platform/classes/EnumInfo.h"
#include "platform/rtl/AnsiString.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Variant.h"

#include <cstdint>

class TCustomForm;
class TCustomListView;
class TComboBox;
class TFont;
class TSelectPanel;

// Which installation configuration the converter reads: the client's or the server's.
enum TDesignType { dtClient, dtServer };
const TEnumInfo& EnumTypeInfo(TDesignType);

// Conversion modes (UIConvertMode and the mode of Convert):
//   0 no text conversion, fonts GB2312      1 Big5 to GB2312, fonts GB2312
//   2 GB2312 to Big5, fonts Big5            3 no text conversion, fonts Big5
//   4 no text conversion, fonts GB2312 (a GB2312 interface on a Big5 system)
// The characters are converted by ConverterObject, an automation object with the methods
// BIG5toGB and GBtoBig5 (each with one argument, returning the converted text); without one,
// nothing is converted. Errors of the object and of property writes reach the caller.
class TCodeConverter : public TComponent {
public:
    // Reads the code pages of the client configuration (DesignType is dtClient until a stored
    // form or SetDesignType changes it).
    explicit TCodeConverter(TComponent* owner);

    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    // Released with the converter.
    Variant ConverterObject;
    AnsiString SystemCodePage = "936";
    AnsiString UICodePage = "936";
    AnsiString DBCodePage = "936";
    uint8_t UIConvertMode = 0;
    uint8_t DBConvertMode = 0;
    // Published and written directly: a stored form that sets it reads no configuration.
    TDesignType DesignType = dtClient;

    // Stores value and reads the code pages of that configuration.
    void SetDesignType(TDesignType value);
    // Copies the code pages and modes from the configuration that DesignType names.
    void LoadCodePages();

    // The value converted by mode: texts through the object, arrays element by element; mode 0,
    // no object, an empty or a null value give the value unchanged.
    Variant Convert(uint8_t mode, const Variant& value);
    Variant ConvertByUIMode(const Variant& value);
    // A copy of an array with its elements converted: in one dimension element by element
    // (nested arrays recursively, every other element passed to the object as it is), in two
    // dimensions each element through Convert; an array of more dimensions comes back as it is.
    Variant ConvertArray(uint8_t mode, const Variant& value);

    // On a Big5 system (SystemCodePage "950") the form's caption becomes Big5, whatever the mode.
    void ConvertFormCaption(TCustomForm* form);
    // Converts the form, the screen's fonts and every component the form owns by UIConvertMode;
    // does nothing without ConverterObject. Running it twice converts the texts twice.
    void ConvertForm(TCustomForm* form);
    // Sets the font to "SimSun" with the character set of the mode; other modes leave it.
    void SetFontCharset(uint8_t mode, TFont* font);

private:
    // The property steps and the class-specific steps of ConvertForm for one owned component.
    void ConvertProperties(uint8_t mode, TComponent* component);
    void ConvertClassSpecific(uint8_t mode, TComponent* component);
    // A non-empty published string property through Convert.
    void ConvertStrProp(uint8_t mode, TComponent* component, const char* name);
    // A published TStrings property as one text through Convert.
    void ConvertStringsProp(uint8_t mode, TComponent* component, const char* name);
    // Combo boxes and list boxes become owner-drawn.
    void ConvertStyle(TComponent* component);

    // The text conversion of list-like controls: the object's Big5ToGB (mode 1) or GBToBig5
    // (mode 2) of a non-empty text passed by reference; the empty text stays empty.
    AnsiString ConvertText(uint8_t mode, const AnsiString& text);
    void ConvertListView(uint8_t mode, TCustomListView* listView);
    void ConvertSelectPanel(uint8_t mode, TSelectPanel* panel);
    void ConvertLines(uint8_t mode, TStrings* lines);
    TStringList ConvertedCopy(uint8_t mode, const TStrings& lines);
    // Owner-drawn fixed (unless simple), with the first item selected when none is.
    void ConvertCombo(TComboBox* comboBox);
};
