// Fuzz target: the JSON form of the batch parameters that `vantrel run` reads from its file.
#include "appserver/jobhost/JsonVariant.h"
#include "platform/rtl/Exceptions.h"
#include "tests/fuzz/FuzzScratch.h"

#include <string_view>

namespace {

// Every scalar of the value as text, as the framework reads the parameters.
void ReadAsText(const Variant& value) {
    if (!value.IsArray()) {
        value.AsString();
        return;
    }
    for (int i = value.LowBound(); i <= value.HighBound(); ++i)
        ReadAsText(value[i]);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = WriteScratchFile(
        "params.json", std::string_view(reinterpret_cast<const char*>(data), size));
    try {
        ReadAsText(ReadJsonVariantFile(path));
    } catch (const EConvertError&) {
        // Malformed JSON and objects of no variant form are what the command reports.
    }
    return 0;
}
