// Tests of the console's texts: simplified Chinese, traditional under a Big5 interface, and the
// session lifetime setting.
#include "appserver/console/ConsoleTexts.h"
#include "appserver/console/Console.h"
#include "appserver/console/ConsoleFiles.h"
#include "platform/os/Files.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <stdexcept>

namespace {

// A hive with the server path and the language objects, and "VantrelS.ini" with the interface
// code page; the process's VANTREL_REGISTRY points at it while the object lives.
class TTextsInstallation {
public:
    // Only the interface code page varies between tests; the database code page stays 936. By the
    // time this body runs, the members have made the directory and pointed VANTREL_REGISTRY at the
    // hive file that is written here.
    explicit TTextsInstallation(const std::string& uiCodePage) {
        WriteHive(true);
        WriteFileBytes(dir_ / "VantrelS.ini",
                       "[CodePage]\nUICodePage=" + uiCodePage + "\nDBCodePage=936\n");
    }

    // Writes the whole hive again without the class key. The path stays the same, so the
    // environment variable needs no change; call it before the texts are asked for.
    void UnregisterLanguageObjects() { WriteHive(false); }

private:
    void WriteHive(bool withLanguageObjects) {
        std::string hive = "REGEDIT4\n[HKEY_LOCAL_MACHINE\\Software\\QVM\\Vantrel]\n"
                           "\"ServerPath\"=\"" +
                           dir_.Path() + "/\"\n";
        // The key gives the conversion object's class the path of the library that the build
        // passes in; without it the class is not registered in this hive.
        if (withLanguageObjects)
            hive += "[HKEY_CLASSES_ROOT\\LanguageS.Class1]\n\"InprocServer32\"=\"" +
                    std::string(VANTREL_LANGUAGE_LIBRARY) + "\"\n";
        WriteFileBytes(dir_ / "system.reg", hive);
    }

    // Must stay above hive_: members are initialised in the order they are declared, and hive_
    // takes its path from dir_. They are destroyed in reverse, so the variable is released before
    // the directory object.
    TTempDir dir_;
    TScopedEnv hive_{"VANTREL_REGISTRY", dir_ / "system.reg"};
};

// Passes the console's own texts.json through the conversion under whatever installation
// VANTREL_REGISTRY names, so a TTextsInstallation must be alive during the call.
nlohmann::json ServedTexts() {
    return nlohmann::json::parse(ConsoleTextsJson(FindConsoleFile("texts.json")->Text()));
}

TEST(ConsoleTextsTest, ChineseStaysSimplifiedUnderAGbInterface) {
    TTextsInstallation installation("936");
    nlohmann::json texts = ServedTexts();
    EXPECT_EQ(texts["chineseTag"], "zh-CN");
    EXPECT_EQ(texts["zh"]["title"], "批处理服务器");
    EXPECT_EQ(texts["zh"]["state.cancelled"], "已取消");
    EXPECT_EQ(texts["en"]["state.cancelled"], "Cancelled");
}

TEST(ConsoleTextsTest, ChineseBecomesTraditionalUnderABig5Interface) {
    TTextsInstallation installation("950");
    nlohmann::json texts = ServedTexts();
    EXPECT_EQ(texts["chineseTag"], "zh-TW");
    // The characters change one for one and the wording stays: 处, 务 and the others with a
    // traditional form are replaced, while 批 and 理 remain. A text such as 已取消, alike in both
    // scripts, comes out unchanged.
    EXPECT_EQ(texts["zh"]["title"], "批處理服務器");
    EXPECT_EQ(texts["zh"]["rangeChoice"], "區間選擇");
    EXPECT_EQ(texts["zh"]["state.cancelled"], "已取消");
    // A value's place and a column's code come through the conversion as they were.
    EXPECT_EQ(texts["zh"]["reason.timeLimit"], "超過執行時限 {0} 秒");
    EXPECT_EQ(texts["zh"]["Tb025Sel"], "分組碼 (TB025)");
    EXPECT_EQ(texts["zh"]["wrongToken"], "令牌錯誤");
    // ServedTexts converts afresh here, so this compares two separate conversions; the fixed title
    // on the next line shows that the English text is left alone.
    EXPECT_EQ(texts["en"], ServedTexts()["en"]);
    EXPECT_EQ(texts["en"]["title"], "Batch server");
}

// Code page 950 needs the conversion, so a missing object must raise instead of letting simplified
// text through under a traditional interface.
TEST(ConsoleTextsTest, Big5InterfaceWithoutTheConversionObjectRaises) {
    TTextsInstallation installation("950");
    installation.UnregisterLanguageObjects();
    EXPECT_ANY_THROW(ServedTexts());
}

// Reads the file without conversion, so no installation is needed. Each Chinese key must exist in
// English, and equal sizes then rule out extra English keys: with zh {a, b} and en {a, b, c} the
// loop passes but 2 against 3 fails.
TEST(ConsoleTextsTest, EveryTextHasBothLanguages) {
    nlohmann::json texts = nlohmann::json::parse(FindConsoleFile("texts.json")->Text());
    for (const auto& [key, value] : texts["zh"].items())
        EXPECT_TRUE(texts["en"].contains(key)) << key;
    EXPECT_EQ(texts["zh"].size(), texts["en"].size());
}

TEST(ConsoleTextsTest, SessionHoursReadFromTheServerSection) {
    TTempDir dir;
    std::string ini = dir / "VantrelS.ini";
    struct TCase {
        const char* Contents;
        std::chrono::hours Expected;
    };
    // An empty file and a section without the key both give the default of 12 hours. The last case
    // shows that letter case and spaces around "=" do not matter.
    for (const TCase& c : {TCase{"", std::chrono::hours(12)},
                           TCase{"[Server]\nTokenHash=x\n", std::chrono::hours(12)},
                           TCase{"[Server]\nSessionHours=1\n", std::chrono::hours(1)},
                           TCase{"[server]\nsessionhours = 48\n", std::chrono::hours(48)}}) {
        WriteFileBytes(ini, c.Contents);
        EXPECT_EQ(ReadSessionLifetime(ini), c.Expected) << c.Contents;
    }
    // Zero, a negative number and a text that is no number must raise; falling back to 12 hours
    // would hide a mistaken setting.
    for (const char* bad : {"[Server]\nSessionHours=0\n", "[Server]\nSessionHours=-3\n",
                            "[Server]\nSessionHours=half a day\n"}) {
        WriteFileBytes(ini, bad);
        EXPECT_THROW(ReadSessionLifetime(ini), std::runtime_error) << bad;
    }
}

} // namespace
