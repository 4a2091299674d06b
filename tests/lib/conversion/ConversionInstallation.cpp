// An installation for the conversion tests, in a temporary directory.
#include "tests/lib/conversion/ConversionInstallation.h"

#include "platform/os/Files.h"
#include "platform/rtl/AnsiString.h"
#include "tests/support/HiveText.h"

// Lays out a small installation on disk and points the process at it. The constructor writes the
// hive and both configuration files into the temporary directory, then sets VANTREL_REGISTRY to
// the hive for as long as the object lives. Later calls rewrite a whole file at the same path, so
// the variable stays valid.
std::string GB(const std::string& utf8) {
    return Utf8ToAnsi(utf8, kCodePageGBK);
}

std::string Big5(const std::string& utf8) {
    return Utf8ToAnsi(utf8, kCodePageBig5);
}

TConversionInstallation::TConversionInstallation(const std::string& uiCodePage) {
    WriteHive(true);
    WriteConfig("VantrelC.ini", uiCodePage);
    WriteConfig("VantrelS.ini", uiCodePage);
    hive_ = std::make_unique<TScopedEnv>("VANTREL_REGISTRY", dir_ / "system.reg");
}

TConversionInstallation::~TConversionInstallation() = default;

void TConversionInstallation::WriteConfig(const std::string& fileName,
                                          const std::string& uiCodePage) {
    // Only the interface code page varies: "950" gives UICodePage=950 beside an unchanged
    // DBCodePage=936.
    WriteFileBytes(dir_ / fileName, "[CodePage]\nUICodePage=" + uiCodePage +
                                        "\nDBCodePage=936\n[Server Information]\n"
                                        "ComputerName=127.0.0.1\n");
}

void TConversionInstallation::UnregisterLanguageObjects() {
    WriteHive(false);
}

void TConversionInstallation::WriteHive(bool withLanguageObjects) {
    THiveText hive;
    // Both paths name the same directory, where both configuration files are written.
    hive.Key(kInstallKey)
        .Value("ClientPath", dir_.Path() + "/")
        .Value("ServerPath", dir_.Path() + "/");
    if (withLanguageObjects)
        for (const char* progId : {"LanguageS.Class1", "LanguageC.Class1"})
            hive.Server(progId, VANTREL_LANGUAGE_LIBRARY);
    hive.WriteTo(dir_ / "system.reg");
}
