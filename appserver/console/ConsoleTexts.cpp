// ConsoleTextsJson: the Chinese texts through the interface-text converter of the forms.
#include "appserver/console/ConsoleTexts.h"

#include "lib/CodeConverter.h"
#include "platform/com/OleObject.h"
#include "platform/rtl/AnsiString.h"

#include <nlohmann/json.hpp>

namespace {

constexpr uint8_t kGbToBig5Mode = 2;

} // namespace

std::string ConsoleTextsJson(std::string_view catalogue, bool convertChinese) {
    nlohmann::json texts = nlohmann::json::parse(catalogue);
    texts["chineseTag"] = "zh-CN";
    if (!convertChinese)
        return texts.dump();
    TCodeConverter converter(nullptr);
    converter.SetDesignType(dtServer);
    if (converter.UIConvertMode != 0)
        converter.ConverterObject = CreateOleObject("LanguageS.Class1");
    // Wide texts go through the object as Unicode, so the page needs no code page of its own.
    for (auto& [key, value] : texts["zh"].items()) {
        Variant converted =
            converter.ConvertByUIMode(Variant(Utf8ToWide(value.get<std::string>())));
        value = WideToUtf8(converted.AsWideString());
    }
    texts["chineseTag"] = converter.UIConvertMode == kGbToBig5Mode ? "zh-TW" : "zh-CN";
    return texts.dump();
}
