// TOpenCCConverter: one OpenCC character conversion (simplified and traditional Chinese).
#include "appserver/language/OpenCCConverter.h"

#include "platform/rtl/Exceptions.h"

#include <memory>
#include <opencc.h>

namespace {

// Owns one OpenCC handle for the life of the object: the constructor opens it or throws, Convert
// uses it for each text, and the destructor closes it.
const opencc_t kFailedOpen = reinterpret_cast<opencc_t>(-1);

} // namespace

TOpenCCConverter::TOpenCCConverter(const char* configFileName)
    : handle_(opencc_open(configFileName)) {
    // OpenCC reports a failed open as -1, not null. Throwing here keeps the destructor from
    // running on that value.
    if (handle_ == kFailedOpen)
        throw EOleError(std::string("Cannot open the character conversion ") + configFileName +
                        ": " + opencc_error());
}

TOpenCCConverter::~TOpenCCConverter() {
    opencc_close(handle_);
}

std::string TOpenCCConverter::Convert(std::string_view utf8) const {
    if (utf8.empty())
        return {};
    // OpenCC allocates the result, so its own function must free it, even if copying the string
    // throws.
    std::unique_ptr<char, void (*)(char*)> converted(
        opencc_convert_utf8(handle_, utf8.data(), utf8.size()), &opencc_convert_utf8_free);
    if (!converted)
        throw EOleError(std::string("Character conversion failed: ") + opencc_error());
    return converted.get();
}
