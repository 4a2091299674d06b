// TIniFile: reads INI files with the semantics of the Windows profile functions.
#include "platform/os/IniFile.h"

#include "platform/os/Files.h"
#include "platform/os/Utf16Text.h"
#include "platform/rtl/Exceptions.h"

#include <cerrno>

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

AnsiString StripOuterQuotes(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        return AnsiString(value.substr(1, value.size() - 2));
    return AnsiString(value);
}

// The file's text in the ANSI code page: a file that starts with a UTF-8 or UTF-16 byte-order
// mark is in that form, any other is taken as ANSI already.
AnsiString ProfileText(const std::string& bytes) {
    if (std::optional<WideString> wide = Utf16WithMark(bytes))
        return WideToAnsi(*wide);
    if (bytes.starts_with(kUtf8Bom))
        return Utf8ToAnsi(std::string_view(bytes).substr(kUtf8Bom.size()));
    return bytes;
}

} // namespace

TIniFile::TIniFile(std::string fileName) : fileName_(std::move(fileName)) {
    std::string bytes;
    try {
        bytes = ReadFileBytes(fileName_);
    } catch (const EInOutError& error) {
        // A missing or unreadable file reads as empty: every key takes its default.
        problem_ = error.ErrorCode == ENOENT ? "the file is missing"
                                             : "the file cannot be read (" + error.Message + ")";
        return;
    }
    const AnsiString text = ProfileText(bytes);
    if (TrimView(text).empty())
        problem_ = "the file is empty";
    else if (text.find('\0') != std::string::npos)
        problem_ = "the file is not text";
    Parse(text);
}

void TIniFile::Parse(std::string_view text) {
    // nullptr before the first section and inside a repeated one, whose keys the first hides.
    Section* current = nullptr;
    for (std::string_view rawLine : SplitLines(text)) {
        std::string_view line = TrimView(rawLine);
        if (line.empty() || line.front() == ';')
            continue;
        // "]" may be the trail byte of a double-byte character, so the search steps over them.
        size_t close = line.front() == '[' ? AnsiPos("]", line) : std::string_view::npos;
        if (close != std::string_view::npos) {
            std::string_view name = TrimView(line.substr(1, close - 1));
            current = FindSection(name) != nullptr ? nullptr : AddSection(name);
            continue;
        }
        size_t eq = line.find('=');
        if (current == nullptr || eq == std::string_view::npos)
            continue; // no key: a line without "=", or a key outside any section
        std::string_view key = TrimView(line.substr(0, eq));
        if (key.empty())
            continue;
        current->Entries.push_back(
            Entry{AnsiString(key), StripOuterQuotes(TrimView(line.substr(eq + 1)))});
    }
}

TIniFile::Section* TIniFile::AddSection(std::string_view name) {
    sections_.push_back(Section{AnsiString(name), {}});
    return &sections_.back();
}

const TIniFile::Section* TIniFile::FindSection(std::string_view name) const {
    for (const Section& section : sections_)
        if (SameText(section.Name, name))
            return &section;
    return nullptr;
}

bool TIniFile::SectionExists(std::string_view section) const {
    return FindSection(section) != nullptr;
}

AnsiString TIniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const {
    if (const Section* s = FindSection(section))
        for (const Entry& entry : s->Entries)
            if (SameText(entry.Key, key))
                return entry.Value;
    return AnsiString(defaultValue);
}

int TIniFile::ReadInteger(std::string_view section, std::string_view key, int defaultValue) const {
    int value = 0;
    return TryStrToInt(ReadString(section, key, ""), value) ? value : defaultValue;
}

void TIniFile::ReadSectionValues(std::string_view section, TStrings& lines) const {
    TStringList result;
    if (const Section* s = FindSection(section))
        for (const Entry& entry : s->Entries)
            result.Add(entry.Key + "=" + entry.Value);
    lines.Assign(result);
}
