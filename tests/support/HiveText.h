// THiveText: a machine hive in the regedit text format, key by key, its texts quoted.
#pragma once

#include <string>

// The installation's key and the key of its aliases.
inline constexpr char kInstallKey[] = "HKEY_LOCAL_MACHINE\\Software\\QVM\\Vantrel";
inline constexpr char kAliasesKey[] = "HKEY_LOCAL_MACHINE\\Software\\QVM\\Vantrel\\Aliases";

class THiveText {
public:
    // Starts the key of that full path; the values that follow belong to it.
    THiveText& Key(const std::string& path);
    // A string value of the current key.
    THiveText& Value(const std::string& name, const std::string& text);
    // The key of an automation object's program identifier, served by that library.
    THiveText& Server(const std::string& progId, const std::string& library);

    const std::string& Text() const { return text_; }
    // Writes the hive to path and returns path.
    std::string WriteTo(const std::string& path) const;

private:
    std::string text_ = "REGEDIT4\r\n";
};
