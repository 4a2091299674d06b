// TIniFile: reads INI files with the semantics of the Windows profile functions.
#include "platform/os/IniFile.h"

#include "platform/os/Files.h"

namespace {

AnsiString StripOuterQuotes(const AnsiString& value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

std::string_view StripBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

} // namespace

TIniFile::TIniFile(std::string fileName) : fileName_(std::move(fileName)) {
    std::string bytes;
    try {
        bytes = ReadFileBytes(fileName_);
    } catch (const std::exception&) {
        return; // a missing or unreadable file reads as empty: every key takes its default
    }
    std::string_view text(bytes);
    Section* current = nullptr;
    bool skipping = false; // inside a repeated section, whose keys the first one hides
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = StripBlanks(text.substr(pos, end - pos));
        pos = end + 1;
        if (line.empty() || line.front() == ';')
            continue;
        if (line.front() == '[') {
            size_t close = line.find(']');
            std::string_view name =
                StripBlanks(line.substr(1, close == std::string_view::npos ? line.size() - 1 : close - 1));
            skipping = FindSection(name) != nullptr;
            if (!skipping) {
                sections_.push_back(Section{AnsiString(name), {}});
                current = &sections_.back();
            }
            continue;
        }
        size_t eq = line.find('=');
        if (current == nullptr || skipping || eq == std::string_view::npos)
            continue;
        std::string_view key = StripBlanks(line.substr(0, eq));
        if (key.empty())
            continue;
        current->Entries.push_back(
            Entry{AnsiString(key), StripOuterQuotes(AnsiString(StripBlanks(line.substr(eq + 1))))});
    }
}

const TIniFile::Section* TIniFile::FindSection(std::string_view name) const {
    for (const Section& section : sections_)
        if (SameText(section.Name, name))
            return &section;
    return nullptr;
}

bool TIniFile::SectionExists(std::string_view section) const { return FindSection(section) != nullptr; }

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
