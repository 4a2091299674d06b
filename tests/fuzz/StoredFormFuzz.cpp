// Fuzz target: the stored-form reader on any text; it either reads a form or raises an error of
// the platform.
#include "platform/classes/Component.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/FormReader.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        TComponentPtr<TComponent> created(CreateComponentFromText(text, nullptr));
    } catch (const Exception&) {
        // EReadError and the errors of the properties it sets: the reader's answer to bad text.
    }
    try {
        TForm form(nullptr);
        ReadComponentText(text, &form);
    } catch (const Exception&) {
        // The same answer when the text is read into a form that exists.
    }
    return 0;
}
