// TQVForm: the base form of the suite, which converts its own texts and fonts once.
#pragma once

#include "lib/CodeConverter.h"
#include "platform/rtl/Variant.h"
#include "platform/vcl/Form.h"

#include <cstdint>

// Settings: colour clBtnFace, font "宋体" of height -13, KeyPreview on, centred on the screen,
// not scaled, hints shown. The form texts are GB2312, whatever the system's code page; the
// converter QvConverter (reading the client configuration) adapts them.
class TQVForm : public TForm {
public:
    explicit TQVForm(TComponent* owner);

    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    // Owned by the form.
    TCodeConverter* QvConverter = nullptr;
    bool Converted = false;

    // The OnCreate handler.
    void FormCreate(TObject* Sender);
    // Converts the whole form the first time only.
    void ConvertOnce();
    uint8_t GetUIConvertMode() const;
    void SetConverterObject(const Variant& obj);
};

// Reads a form description written in UTF-8 source text into root; its texts are stored as
// GB2312, the code page the suite's forms are written in.
void ReadGBFormText(std::string_view utf8Description, TComponent* root);
