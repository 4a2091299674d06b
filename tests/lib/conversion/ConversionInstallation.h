// An installation for the conversion tests, in a temporary directory: the hive with the client
// and server paths and the language objects' registrations, and both configuration files.
#pragma once

#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

#include <memory>
#include <string>

// Texts of the tests are written in UTF-8; the forms hold GB2312, converted ones Big5.
std::string GB(const std::string& utf8);
std::string Big5(const std::string& utf8);

class TConversionInstallation {
public:
    // The interface code page of "VantrelC.ini" and "VantrelS.ini" ("936" or "950").
    explicit TConversionInstallation(const std::string& uiCodePage = "936");
    ~TConversionInstallation();

    // Rewrites one configuration file ("VantrelC.ini" or "VantrelS.ini") with that code page.
    void WriteConfig(const std::string& fileName, const std::string& uiCodePage);
    // Rewrites the hive without the language objects' registrations.
    void UnregisterLanguageObjects();

private:
    void WriteHive(bool withLanguageObjects);

    TTempDir dir_;
    std::unique_ptr<TScopedEnv> hive_;
};
