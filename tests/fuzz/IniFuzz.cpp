// Fuzz target: the INI reader, and the server configuration reader on any VantrelS.ini.
#include "lib/VantrelINI.h"
#include "platform/os/Files.h"
#include "platform/os/IniFile.h"
#include "tests/fuzz/FuzzScratch.h"
#include "tests/support/HiveText.h"

#include <cstdlib>
#include <string_view>

namespace {

const char* const kSections[] = {"DBE Setting", "BATCH Setting", "CodePage", "WorkDLLPath",
                                 "DBPasswordCtrl"};
const char* const kKeys[] = {"MainAlias", "XXXXXX", "BATCHPath", "UICodePage", "ServerPort"};

// A hive whose server path is the scratch directory, so that the reader finds the file there.
void PointRegistryAtScratch() {
    THiveText hive;
    hive.Key(kInstallKey).Value("ServerPath", FuzzScratchDirectory());
    std::string path = WriteScratchFile("system.reg", hive.Text());
    setenv("VANTREL_REGISTRY", path.c_str(), 1);
}

void ReadEverything(const TIniFile& ini) {
    TStringList lines;
    for (const char* section : kSections) {
        ini.SectionExists(section);
        ini.ReadSectionValues(section, lines);
        for (const char* key : kKeys) {
            ini.ReadString(section, key, "default");
            ini.ReadInteger(section, key, -1);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool pointed = (PointRegistryAtScratch(), true);
    (void)pointed;
    std::string path = WriteScratchFile(
        "VantrelS.ini", std::string_view(reinterpret_cast<const char*>(data), size));
    ReadEverything(TIniFile(path));
    TVantrelIniS config;
    TStringList dirs;
    config.AssignWorkDLLPaths(dirs);
    ClearScratchAlertLog();
    return 0;
}
