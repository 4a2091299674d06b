// TLanguageObject: the automation object that converts interface texts between GB2312 and Big5.
#pragma once

#include "platform/com/AutomationObject.h"

class TOpenCCConverter;

// Methods BIG5toGB and GBtoBig5, one argument each (names matched without regard to case, so
// they also serve Big5ToGB and GBToBig5). A text comes back in the other code page, its
// simplified characters made traditional (GB2312 to Big5, in the Taiwan forms) or the other way
// round; a character the target code page lacks becomes its "?". An ANSI text (varString) is
// taken as bytes of the source code page; a wide text is already Unicode and comes back wide,
// holding only characters of the target code page. Any other argument comes back unchanged. An
// argument passed by reference is converted in place as well.
class TLanguageObject : public TAutomationObject {
public:
    TLanguageObject();

private:
    struct TDirection {
        int FromCodePage;
        int ToCodePage;
        const TOpenCCConverter& Characters;
    };

    static Variant Translate(Variant& argument, const TDirection& direction);
    static Variant Converted(const Variant& value, const TDirection& direction);
};
