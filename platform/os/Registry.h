// TRegistry: read-only access to the machine hive, a regedit-format text file.
#pragma once

#include "platform/rtl/AnsiString.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The hive file: VANTREL_REGISTRY, else /etc/vantrel/system.reg.
std::string RegistryHivePath();

// What reading a hive file finds wrong with it. A hive with a Problem reads as if every key were
// missing; the malformed lines of a usable hive are skipped.
struct THiveCheck {
    std::string Problem;              // "" for a usable hive; else "does not exist", ...
    std::vector<size_t> SkippedLines; // the malformed lines, numbered from 1
};
THiveCheck CheckHiveFile(const std::string& path);

// A text as a quoted string of a hive file, its backslashes and quotes escaped: the value that
// TRegistry reads back as that text.
std::string HiveQuoted(std::string_view text);

enum class TRootKey { LocalMachine, ClassesRoot, CurrentUser };

// One value of a key: a string or a dword.
struct TRegistryValue {
    bool IsDword = false;
    AnsiString Text;    // string values, in the ANSI code page
    uint32_t Dword = 0; // dword values
};

// Reads keys and values of the hive. The file is read when a key is opened; a missing file means
// every key is missing. Key names compare without regard to case, and so do value names.
class TRegistry {
public:
    explicit TRegistry(TRootKey root = TRootKey::LocalMachine) : root_(root) {}

    // Opens a key below the root ("Software\QVM\Vantrel"); false when the key does not exist.
    bool OpenKeyReadOnly(std::string_view key);
    bool KeyExists(std::string_view key) const;
    void CloseKey();
    bool IsOpen() const { return open_.has_value(); }

    bool ValueExists(std::string_view name) const;
    // The value as text ("" when missing; a dword in decimal). "" names the default value.
    AnsiString ReadString(std::string_view name) const;
    // The value as integer: a dword, or a string holding a whole number; otherwise defaultValue.
    int ReadInteger(std::string_view name, int defaultValue = 0) const;
    std::vector<AnsiString> GetValueNames() const;

private:
    using Values = std::map<std::string, TRegistryValue>; // keyed by upper-cased name
    TRootKey root_;
    std::optional<Values> open_;
    std::vector<AnsiString> valueNames_;
};
