// TIniFile: reads INI files with the semantics of the Windows profile functions.
#pragma once

#include "platform/rtl/AnsiString.h"
#include "platform/rtl/StringList.h"

#include <string>
#include <string_view>
#include <vector>

// The file is read once, when the object is made; a missing or unreadable file reads as empty. A
// file that starts with a UTF-8 or a UTF-16 byte-order mark is in that form, as the Windows
// profile functions read it; any other is in the ANSI code page.
// Lines end at CR, LF or CR LF; section and key names compare without regard to case; blanks
// around names and values are removed; one outer pair of matching quotes is stripped from a
// value; a ";" after a value belongs to the value; lines beginning with ";" are comments; a line
// without "=" is no key; the first of two equal sections, and of two equal keys, wins.
class TIniFile {
public:
    explicit TIniFile(std::string fileName);

    const std::string& FileName() const { return fileName_; }
    // Why the file gave no text to read, for reports: "" when it did; else "the file is
    // missing", "the file cannot be read (<reason>)", "the file is empty" or "the file is not
    // text" (it holds NUL bytes; what lines it has are read all the same).
    const std::string& Problem() const { return problem_; }
    bool SectionExists(std::string_view section) const;
    AnsiString ReadString(std::string_view section, std::string_view key,
                          std::string_view defaultValue) const;
    // The value read as a whole number ("0x" for hexadecimal); defaultValue when it is not one.
    int ReadInteger(std::string_view section, std::string_view key, int defaultValue) const;
    // Replaces lines with the section's name=value lines in file order.
    void ReadSectionValues(std::string_view section, TStrings& lines) const;

private:
    struct Entry {
        AnsiString Key;
        AnsiString Value;
    };
    struct Section {
        AnsiString Name;
        std::vector<Entry> Entries;
    };
    void Parse(std::string_view text);
    std::string problem_;
    Section* AddSection(std::string_view name);
    const Section* FindSection(std::string_view name) const;

    std::string fileName_;
    std::vector<Section> sections_;
};
