// TQVForm: the base form of the suite, which converts its own texts and fonts once.
#pragma once

#include "lib/CodeConverter.h"
#include "lib/FixedText.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Variant.h"
#include "platform/vcl/Form.h"

#include <cstdint>
#include <string_view>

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

protected:
    // The component of the form's description that a field stands for.
    template <class T>
    T* DescribedComponent(std::string_view name) const {
        T* component = dynamic_cast<T*>(FindComponent(name));
        if (component == nullptr)
            throw EComponentError("The description of " + Name() + " lacks " + AnsiString(name));
        return component;
    }
};

// The suite's forms are written in GB2312, whatever the system's code page: their texts are
// source texts (UTF-8) in that code page (GBText), and their descriptions are read with those
// texts.
void ReadGBFormText(std::string_view utf8Description, TComponent* root);
