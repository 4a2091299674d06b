// Fuzz target: the registry hive reader on any file content.
#include "platform/os/Registry.h"
#include "tests/fuzz/FuzzScratch.h"

#include <cstdlib>
#include <string_view>

namespace {

// The keys the system opens, and one below the root of the classes.
const char* const kKeys[] = {
    "Software\\QVM\\Vantrel",
    "Software\\QVM\\Vantrel\\Aliases\\Vantrel",
    "CounterS.Class1",
};

void ReadEveryValue(TRegistry& registry) {
    for (const AnsiString& name : registry.GetValueNames()) {
        registry.ValueExists(name);
        registry.ReadString(name);
        registry.ReadInteger(name, -1);
    }
    registry.ReadString("");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string hive = WriteScratchFile("system.reg", "");
    static const bool pointed = setenv("VANTREL_REGISTRY", hive.c_str(), 1) == 0;
    (void)pointed;
    WriteScratchFile("system.reg", std::string_view(reinterpret_cast<const char*>(data), size));
    for (TRootKey root : {TRootKey::LocalMachine, TRootKey::ClassesRoot}) {
        for (const char* key : kKeys) {
            TRegistry registry(root);
            if (registry.OpenKeyReadOnly(key))
                ReadEveryValue(registry);
        }
    }
    return 0;
}
