// Files, directories and paths of the host system.
#include "platform/os/Files.h"

#include "platform/rtl/Environment.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysErrorMessage.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

// Edits paths as plain strings, asks the system about files and directories, and reads or writes
// whole files in one call. The writing functions share WriteWithMode, which opens, writes and
// closes. Reading and writing report failure by raising EInOutError with the system's error
// number, whereas ForceDirectories returns false and leaves the reason in errno.
std::string IncludeTrailingPathDelimiter(std::string_view path) {
    std::string result(path);
    if (!result.empty() && !IsPathDelimiter(result.back()))
        result += kPathDelim;
    return result;
}

std::string ToNativePath(std::string_view path) {
    std::string result(path);
    for (char& c : result)
        if (c == '\\')
            c = '/';
    return result;
}

// Keeps the last delimiter: "a/b/c.txt" gives "a/b/", and a bare "c.txt" gives an empty text.
// ExtractFileName relies on this to cut the name off right behind it.
std::string ExtractFilePath(std::string_view path) {
    size_t i = path.size();
    while (i > 0 && !IsPathDelimiter(path[i - 1]))
        --i;
    return std::string(path.substr(0, i));
}

std::string ExtractFileName(std::string_view path) {
    return std::string(path.substr(ExtractFilePath(path).size()));
}

// stat follows symbolic links, so a link to a regular file counts. A failure of stat, such as a
// directory that may not be searched, also reads as false.
bool FileExists(const std::string& path) {
    struct stat info {};
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool DirectoryExists(const std::string& path) {
    struct stat info {};
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool ForceDirectories(const std::string& path) {
    std::string dir = ToNativePath(path);
    // Trailing delimiters go, but a lone "/" stays, since it names the root.
    while (dir.size() > 1 && dir.back() == kPathDelim)
        dir.pop_back();
    if (dir.empty()) {
        errno = ENOENT;
        return false;
    }
    if (dir.size() >= PATH_MAX) {
        errno = ENAMETOOLONG;
        return false;
    }
    if (DirectoryExists(dir))
        return true;
    // From the first component down, one directory at a time: a path of many thousands of
    // components costs no stack.
    for (size_t end = dir.find(kPathDelim, 1);; end = dir.find(kPathDelim, end + 1)) {
        // For "/a/b" the search starts behind the leading "/", so the parts are "/a" and then
        // "/a/b"; the last one has end at npos.
        const std::string part = dir.substr(0, end);
        // A part ending in a delimiter comes from a doubled one, as "a/" in "a//b", and has been
        // made already. EEXIST is accepted only for a directory, which also covers one that
        // another process makes at the same moment; a plain file in the way fails.
        if (part.back() != kPathDelim && mkdir(part.c_str(), 0777) != 0 &&
            !(errno == EEXIST && DirectoryExists(part)))
            return false;
        if (end == std::string::npos)
            return true;
    }
}

// Walks by whole characters, because in a multi-byte code page the second byte of a character may
// equal a backslash and must not be changed. ToNativePath goes byte by byte, which suits UTF-8.
std::string AnsiToNativePath(std::string_view path) {
    std::string result(path);
    for (size_t i = 0; i < result.size(); i += CharLengthAt(result, i))
        if (result[i] == '\\' && CharLengthAt(result, i) == 1)
            result[i] = kPathDelim;
    return result;
}

namespace {

[[noreturn]] void RaiseIoError(const std::string& action, const std::string& path, int error) {
    throw EInOutError(action + " \"" + path + "\": " + SysErrorMessage(error), error);
}

// Opens the file in the mode, lets write put the bytes (it returns false when a write falls
// short) and closes it; a failure raises EInOutError.
void WriteWithMode(const std::string& path, const char* mode,
                   const std::function<bool(std::FILE*)>& write) {
    std::FILE* file = std::fopen(path.c_str(), mode);
    if (file == nullptr)
        RaiseIoError("Cannot open file", path, errno);
    // errno is saved at once, since fclose may overwrite it.
    int writeError = write(file) ? 0 : errno;
    // fclose flushes what is still buffered, so a full disk may show up only here. An earlier
    // write error takes precedence, but the file is closed either way.
    if (std::fclose(file) != 0 && writeError == 0)
        writeError = errno;
    if (writeError != 0)
        RaiseIoError("Cannot write file", path, writeError);
}

bool WriteBytes(std::FILE* file, std::string_view bytes) {
    return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

void WriteWithMode(const std::string& path, std::string_view bytes, const char* mode) {
    WriteWithMode(path, mode, [&](std::FILE* file) { return WriteBytes(file, bytes); });
}

} // namespace

std::string ReadFileBytes(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        RaiseIoError("Cannot open file", path, errno);
    std::string bytes;
    char buffer[65536];
    size_t n = 0;
    // fread returns 0 both at the end of the file and on an error; ferror below tells them apart,
    // and errno is saved before the close.
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, n);
    int readError = std::ferror(file) ? errno : 0;
    // A stream only read loses nothing at its close; its read error is told above.
    (void)std::fclose(file);
    if (readError != 0)
        RaiseIoError("Cannot read file", path, readError);
    return bytes;
}

void WriteFileBytes(const std::string& path, std::string_view bytes) {
    WriteWithMode(path, bytes, "wb");
}

void AppendFileBytes(const std::string& path, std::string_view bytes) {
    WriteWithMode(path, bytes, "ab");
}

// Each line gets the break, the last one too: "a" and "b" with "\n" make "a\nb\n", and an empty
// list leaves an empty file. all_of stops at the first failed write, so errno still belongs to it.
void WriteFileLines(const std::string& path, const std::vector<std::string>& lines,
                    std::string_view lineBreak) {
    WriteWithMode(path, "wb", [&](std::FILE* file) {
        return std::all_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return WriteBytes(file, line) && WriteBytes(file, lineBreak);
        });
    });
}

std::string GetTempDirectory() {
    const char* dir = EnvironmentValue("TMPDIR");
    // An empty TMPDIR counts as unset. The directory is returned as given, without a check that it
    // exists.
    return dir != nullptr && *dir != '\0' ? dir : "/tmp";
}

AnsiString GetLogonName() {
    uid_t uid = geteuid();
    struct passwd entry {};
    struct passwd* found = nullptr;
    char buffer[4096];
    std::string name;
    // The entry's texts lie in the local buffer, so the name is copied out. An entry too large for
    // the buffer makes the call fail, and the number is used as well.
    if (getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr &&
        found->pw_name != nullptr)
        name = found->pw_name;
    // A user without an entry in the user database (common in containers) goes by its number.
    if (name.empty())
        name = std::to_string(uid);
    // At most 32 bytes are returned; a shorter name is unchanged.
    return name.substr(0, 32);
}
