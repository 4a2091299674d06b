// Files, directories and paths of the host system.
#pragma once

#include "platform/rtl/AnsiString.h"

#include <string>
#include <string_view>
#include <vector>

inline constexpr char kPathDelim = '/';

// Both "/" and "\" count as delimiters when a configured path is read.
inline bool IsPathDelimiter(char c) {
    return c == '/' || c == '\\';
}
// The path with kPathDelim appended when it does not end with a delimiter ("" stays "").
std::string IncludeTrailingPathDelimiter(std::string_view path);
// Every "\" of a configured path turned into "/".
std::string ToNativePath(std::string_view path);
// The same for a path in the ANSI code page, looked for by its characters: the trail byte of a
// double-byte character may be the byte of "\" and stays as it is.
std::string AnsiToNativePath(std::string_view path);
// The directory part of a path, with its final delimiter ("" when there is none).
std::string ExtractFilePath(std::string_view path);
std::string ExtractFileName(std::string_view path);

bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);
// Creates the directory with any missing parents; false, with errno set, when it cannot be
// created ("" included) or is longer than the system's PATH_MAX (ENAMETOOLONG).
bool ForceDirectories(const std::string& path);

// Whole-file access; failures raise EInOutError with the system's error number.
std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, std::string_view bytes);
void AppendFileBytes(const std::string& path, std::string_view bytes);
// Writes the lines, each followed by lineBreak, as the whole file, without joining them first.
void WriteFileLines(const std::string& path, const std::vector<std::string>& lines,
                    std::string_view lineBreak);

// The temporary directory: TMPDIR, else /tmp.
std::string GetTempDirectory();
// The logon name of the process's user (at most 32 characters).
AnsiString GetLogonName();
