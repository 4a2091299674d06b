// Fuzz target: DecodeSQLSa on any stored text, and the round trip of EncodeSQLSa.
#include "lib/SQLSa.h"
#include "tests/fuzz/FuzzScratch.h"

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Failed decodings write alert reports to the temporary directory when there is no
    // installation: the scratch directory, which goes when the fuzzer ends.
    static const bool reportsInScratch =
        setenv("VANTREL_REGISTRY", "/nonexistent/system.reg", 1) == 0 &&
        setenv("TMPDIR", FuzzScratchDirectory().c_str(), 1) == 0;
    (void)reportsInScratch;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    DecodeSQLSa(text);
    if (text != kEmptyPasswordSentinel && DecodeSQLSa(EncodeSQLSa(text)) != text)
        std::abort(); // the scramble lost a character
    ClearScratchAlertLog();
    return 0;
}
