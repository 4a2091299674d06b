// TRegistry: read-only access to the machine hive, a regedit-format text file.
#include "platform/os/Registry.h"

#include "platform/os/Files.h"
#include "platform/os/Utf16Text.h"
#include "platform/rtl/Environment.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysErrorMessage.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

using Values = std::map<std::string, TRegistryValue>;

// Holds one parse of the hive file, which OpenKeyReadOnly and KeyExists each load afresh, so an
// edit to the file shows at the next call. Both maps use the paths NormalizeKeyPath returns; a
// lookup has to build its path the same way, as FullPath does.
struct Hive {
    // Keyed by the upper-cased full key path, "HKEY_LOCAL_MACHINE\SOFTWARE\QVM\VANTREL".
    std::map<std::string, Values> Keys;
    // The names as first spelled in the file, in file order; the upper-cased inner map of Keys
    // keeps neither.
    std::map<std::string, std::vector<AnsiString>> ValueNames;
};

std::string RootName(TRootKey root) {
    switch (root) {
    case TRootKey::ClassesRoot:
        return "HKEY_CLASSES_ROOT";
    case TRootKey::CurrentUser:
        return "HKEY_CURRENT_USER";
    default:
        return "HKEY_LOCAL_MACHINE";
    }
}

// Upper-cases a key path and spells its root in full; "" when the root is unknown.
std::string NormalizeKeyPath(std::string_view path) {
    std::string upper = UpperCase(path);
    while (!upper.empty() && upper.back() == '\\')
        upper.pop_back();
    static const std::pair<const char*, const char*> kAbbreviations[] = {
        {"HKLM", "HKEY_LOCAL_MACHINE"},
        {"HKCR", "HKEY_CLASSES_ROOT"},
        {"HKCU", "HKEY_CURRENT_USER"}};
    std::string root = upper.substr(0, upper.find('\\'));
    // The whole first component must match, so "HKLM\SOFTWARE" becomes
    // "HKEY_LOCAL_MACHINE\SOFTWARE" while "HKLMX\SOFTWARE" stays as it is and fails the root check
    // below.
    for (auto [shortName, fullName] : kAbbreviations)
        if (root == shortName)
            upper = fullName + upper.substr(root.size());
    root = upper.substr(0, upper.find('\\'));
    if (root != "HKEY_LOCAL_MACHINE" && root != "HKEY_CLASSES_ROOT" && root != "HKEY_CURRENT_USER")
        return {};
    return upper;
}

// Reads a quoted string starting at s[0] == '"', with \\ and \" escapes; false when unterminated.
bool ReadQuoted(std::string_view s, std::string& text, size_t& end) {
    text.clear();
    for (size_t i = 1; i < s.size(); ++i) {
        // A backslash yields the next byte whatever it is. For "a\"b"= the text is a"b and end is
        // 6, just past the closing quote.
        if (s[i] == '\\' && i + 1 < s.size()) {
            text += s[++i];
            continue;
        }
        if (s[i] == '"') {
            end = i + 1;
            return true;
        }
        text += s[i];
    }
    return false;
}

// What may follow a value: blanks, then nothing or a ";" comment.
bool OnlyCommentFollows(std::string_view rest) {
    rest = TrimView(rest);
    return rest.empty() || rest.front() == ';';
}

// The line must not be empty, since its first byte is read unchecked. On success name is still
// UTF-8, while a string value is already in the ANSI code page.
bool ParseValueLine(std::string_view line, std::string& name, TRegistryValue& value) {
    size_t afterName = 0;
    if (line.front() == '@') {
        // The default value is stored under the empty name, which is how ReadString("") finds it.
        name.clear();
        afterName = 1;
    } else if (line.front() != '"' || !ReadQuoted(line, name, afterName)) {
        return false;
    }
    std::string_view rest = TrimView(line.substr(afterName));
    if (rest.empty() || rest.front() != '=')
        return false;
    rest = TrimView(rest.substr(1));
    if (!rest.empty() && rest.front() == '"') {
        std::string text;
        size_t end = 0;
        if (!ReadQuoted(rest, text, end) || !OnlyCommentFollows(rest.substr(end)))
            return false;
        // Converted only after the escapes are resolved: in UTF-8 a backslash or quote byte is
        // never part of a longer character, but a double-byte ANSI character may end in a
        // backslash byte.
        value = TRegistryValue{false, Utf8ToAnsi(text), 0};
        return true;
    }
    if (rest.substr(0, 6) == "dword:") {
        std::string_view digits = rest.substr(6, 8);
        // The length test comes first because substr(14) throws when rest is shorter than 14
        // bytes.
        if (digits.size() != 8 || !OnlyCommentFollows(rest.substr(14)))
            return false;
        int64_t number = 0;
        // The prefix selects base 16, so dword:0000001f gives 31. Eight digits reach at most
        // 0xFFFFFFFF, which fits uint32_t.
        if (!TryStrToInt64("0x" + std::string(digits), number))
            return false;
        value = TRegistryValue{true, {}, static_cast<uint32_t>(number)};
        return true;
    }
    return false;
}

bool IsHeader(std::string_view line) {
    return line == "REGEDIT4" || line == "Windows Registry Editor Version 5.00";
}

// The hive's text in UTF-8. Regedit writes version 5 files in UTF-16 with a byte-order mark;
// any other file is UTF-8, with or without its mark.
std::string HiveText(const std::string& bytes) {
    std::string_view text(bytes);
    if (std::optional<WideString> wide = Utf16WithMark(text))
        return WideToUtf8(*wide);
    // A mark left in place would become part of the first line, and IsHeader would then reject the
    // file.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    return std::string(text);
}

// The key path of a "[...]" line; "" for a malformed key line or a root that is not known.
std::string ParseKeyLine(std::string_view line) {
    size_t close = line.find(']');
    if (close == std::string_view::npos || !OnlyCommentFollows(line.substr(close + 1)))
        return {};
    // The line starts with "[", so close is at least 1. "[]" gives an empty path, and
    // "[-HKEY_LOCAL_MACHINE\X]" an unknown root; both come back as "".
    return NormalizeKeyPath(Utf8ToAnsi(line.substr(1, close - 1)));
}

// The hive of the lines of a text whose first line is the header; the numbers (from 1) of the
// malformed lines that reading skipped go to skipped.
Hive ParseHive(const std::vector<std::string_view>& lines, std::vector<size_t>& skipped) {
    Hive hive;
    std::string currentKey;
    for (size_t i = 1; i < lines.size(); ++i) {
        std::string_view line = TrimView(lines[i]);
        if (line.empty() || line.front() == ';' || line.front() == '#')
            continue;
        if (line.front() == '[') {
            currentKey = ParseKeyLine(line);
            if (!currentKey.empty())
                hive.Keys[currentKey];
            else
                skipped.push_back(i + 1);
            continue;
        }
        std::string name;
        TRegistryValue value;
        if (currentKey.empty() || !ParseValueLine(line, name, value)) {
            skipped.push_back(i + 1); // malformed lines, and values outside a key, are skipped
            continue;
        }
        name = Utf8ToAnsi(name);
        auto [it, added] = hive.Keys[currentKey].emplace(UpperCase(name), value);
        if (added)
            hive.ValueNames[currentKey].push_back(name);
        else
            it->second = value;
    }
    return hive;
}

// Reads the hive file; a problem that keeps it from being a hive goes to problem and gives the
// empty hive, in which every key is missing.
Hive ReadHive(const std::string& path, std::string& problem, std::vector<size_t>& skipped) {
    if (DirectoryExists(path)) {
        problem = "is a directory, not a hive file";
        return {};
    }
    std::string bytes;
    try {
        bytes = ReadFileBytes(path);
    } catch (const EInOutError& e) {
        problem = e.ErrorCode == ENOENT
                      ? std::string("does not exist")
                      : std::string("cannot be read: ") + SysErrorMessage(e.ErrorCode);
        return {};
    }
    std::string text = HiveText(bytes);
    std::vector<std::string_view> lines = SplitLines(text);
    if (lines.empty() || !IsHeader(TrimView(lines.front()))) {
        problem = "is not a hive: its first line must be \"REGEDIT4\" or \"Windows Registry "
                  "Editor Version 5.00\"";
        return {};
    }
    return ParseHive(lines, skipped);
}

Hive LoadHive() {
    // A missing, unreadable or malformed hive means every key is missing; CheckHiveFile names
    // what is wrong for the commands that report it.
    std::string problem;
    std::vector<size_t> skipped;
    return ReadHive(RegistryHivePath(), problem, skipped);
}

// Leading backslashes are dropped, and an empty key names the root itself.
std::string FullPath(TRootKey root, std::string_view key) {
    std::string_view relative = key;
    while (!relative.empty() && relative.front() == '\\')
        relative.remove_prefix(1);
    return NormalizeKeyPath(RootName(root) + (relative.empty() ? "" : "\\") +
                            std::string(relative));
}

bool HiveHasKey(const Hive& hive, const std::string& path) {
    if (hive.Keys.count(path))
        return true;
    // A key also exists when only a subkey is listed. Paths sharing a prefix sort together, so the
    // first one at or after path + "\" settles it; the backslash keeps "...\QVMX" from counting as
    // a subkey of "...\QVM".
    auto it = hive.Keys.lower_bound(path + "\\");
    return it != hive.Keys.end() && it->first.rfind(path + "\\", 0) == 0;
}

} // namespace

std::string HiveQuoted(std::string_view text) {
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '\\' || c == '"')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

THiveCheck CheckHiveFile(const std::string& path) {
    THiveCheck check;
    ReadHive(path, check.Problem, check.SkippedLines);
    return check;
}

std::string RegistryHivePath() {
    const char* path = EnvironmentValue("VANTREL_REGISTRY");
    return path != nullptr && *path != '\0' ? path : "/etc/vantrel/system.reg";
}

bool TRegistry::OpenKeyReadOnly(std::string_view key) {
    // Closing first means a failed open leaves no key open, not the previous one.
    CloseKey();
    Hive hive = LoadHive();
    std::string path = FullPath(root_, key);
    if (path.empty() || !HiveHasKey(hive, path))
        return false;
    // For a key known only through its subkeys, [] adds an empty map to the local hive, so it
    // opens with no values. The reads then work on this copy, not on the file.
    open_ = hive.Keys[path];
    valueNames_ = hive.ValueNames[path];
    return true;
}

bool TRegistry::KeyExists(std::string_view key) const {
    std::string path = FullPath(root_, key);
    return !path.empty() && HiveHasKey(LoadHive(), path);
}

void TRegistry::CloseKey() {
    open_.reset();
    valueNames_.clear();
}

bool TRegistry::ValueExists(std::string_view name) const {
    return open_ && open_->count(UpperCase(name)) > 0;
}

AnsiString TRegistry::ReadString(std::string_view name) const {
    if (!open_)
        return {};
    auto it = open_->find(UpperCase(name));
    if (it == open_->end())
        return {};
    // A dword is printed unsigned: 0xFFFFFFFF reads as "4294967295" here but as -1 through
    // ReadInteger.
    return it->second.IsDword ? std::to_string(it->second.Dword) : it->second.Text;
}

int TRegistry::ReadInteger(std::string_view name, int defaultValue) const {
    if (!open_)
        return defaultValue;
    auto it = open_->find(UpperCase(name));
    if (it == open_->end())
        return defaultValue;
    if (it->second.IsDword)
        return static_cast<int>(it->second.Dword);
    int number = 0;
    // TryStrToInt also takes hexadecimal, so "0x1F" and "$1F" both give 31; text beyond the 32-bit
    // range gives defaultValue.
    return TryStrToInt(it->second.Text, number) ? number : defaultValue;
}

std::vector<AnsiString> TRegistry::GetValueNames() const {
    // Empty when no key is open, because CloseKey clears the list along with the values.
    return valueNames_;
}
