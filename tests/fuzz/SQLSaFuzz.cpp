// Fuzz target: DecodeSQLSa on any stored text, and the round trip of EncodeSQLSa.
#include "lib/SQLSa.h"

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Failed decodings write alert reports; keep them in the temporary directory.
    static const bool noInstallation =
        setenv("VANTREL_REGISTRY", "/nonexistent/system.reg", 1) == 0;
    (void)noInstallation;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    DecodeSQLSa(text);
    if (text != kEmptyPasswordSentinel && DecodeSQLSa(EncodeSQLSa(text)) != text)
        std::abort(); // the scramble lost a character
    return 0;
}
