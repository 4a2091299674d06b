// Files, directories and paths: existence tests, directory creation, whole-file access, the
// temporary directory and the logon name.
#include "platform/os/Files.h"
#include "platform/rtl/Exceptions.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

#include <cerrno>
#include <climits>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Runs the file functions on real temporary directories and the path functions on tables of texts.
// Failures come in two forms: ForceDirectories and the existence tests return false, while reading
// or writing a whole file raises EInOutError with the errno. Where a result depends on the
// environment, a TScopedEnv sets the variable before the call.
TEST(Files, ForceDirectories) {
    TTempDir dir;
    std::string deep = dir / "one/two";
    EXPECT_TRUE(ForceDirectories(deep));
    EXPECT_TRUE(DirectoryExists(deep));
    EXPECT_TRUE(ForceDirectories(deep + "/")); // already there
    // Backslashes separate directories as well, so this makes two levels, win and style.
    EXPECT_TRUE(ForceDirectories(dir.Path() + "\\win\\style"));
    EXPECT_TRUE(DirectoryExists(dir / "win/style"));
    EXPECT_FALSE(ForceDirectories(""));
    std::string file = dir.Write("file", "x");
    // A file where a directory is needed, at the end of the path or on the way, makes the call
    // fail.
    EXPECT_FALSE(ForceDirectories(file));
    EXPECT_FALSE(ForceDirectories(file + "/below"));
}

// A path of thousands of components is made one directory at a time; one beyond the system's
// PATH_MAX is refused before anything is made.
TEST(Files, ForceDirectoriesTakesDeepPathsAndRefusesTooLongOnes) {
    TTempDir dir;
    std::string deep = dir.Path();
    // Each step adds two characters, so the loop ends 8 or 7 characters short of PATH_MAX, which
    // leaves room for the closing null.
    while (deep.size() < PATH_MAX - 8)
        deep += "/d";
    EXPECT_TRUE(ForceDirectories(deep));
    EXPECT_TRUE(DirectoryExists(deep));

    std::string tooLong = dir.Path();
    // Adds 80000 characters, far above the 4096 of PATH_MAX on Linux.
    for (int i = 0; i < 40000; ++i)
        tooLong += "/x";
    // Cleared first, so that an ENAMETOOLONG left by an earlier call cannot pass for the result of
    // this one.
    errno = 0;
    EXPECT_FALSE(ForceDirectories(tooLong));
    EXPECT_EQ(errno, ENAMETOOLONG);
    // Not even the first component exists, so the length was refused before the first directory
    // was made.
    EXPECT_FALSE(DirectoryExists(dir / "x"));
}

TEST(Files, AnsiToNativePathLooksForBackslashesByCharacters) {
    TScopedEnv acp("VANTREL_ACP", "936");
    struct TCase {
        std::string Path;
        std::string Native;
    };
    // 0x9C 0x5C is one GBK character whose trail byte is the byte of "\".
    const TCase cases[] = {
        {"\\sub\\dir/x", "/sub/dir/x"},
        {"log\x9C\x5C", "log\x9C\x5C"},
        {"log\x9C\x5C\\x", "log\x9C\x5C/x"},
        {"\\\x9C\x5C\\", "/\x9C\x5C/"},
        {"", ""},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(AnsiToNativePath(c.Path), c.Native) << c.Path;
}

// Each function answers for its own kind only: a directory is no file and a file no directory. A
// file of zero length exists, and an empty path is neither.
TEST(Files, ExistenceTests) {
    TTempDir dir;
    std::string file = dir.Write("file.txt", "");
    struct ExistCase {
        std::string Path;
        bool IsFile, IsDirectory;
    };
    for (const ExistCase& c :
         {ExistCase{file, true, false}, ExistCase{dir.Path(), false, true},
          ExistCase{dir / "missing", false, false}, ExistCase{"", false, false}}) {
        SCOPED_TRACE(c.Path);
        EXPECT_EQ(FileExists(c.Path), c.IsFile);
        EXPECT_EQ(DirectoryExists(c.Path), c.IsDirectory);
    }
}

TEST(Files, WriteAppendAndRead) {
    TTempDir dir;
    std::string file = dir / "log.txt";
    AppendFileBytes(file, "one\r\n"); // creates the file
    // The length is given because the text holds a null byte; without it the view would end after
    // the t.
    AppendFileBytes(file, std::string_view("t\0o\r\n", 5));
    EXPECT_EQ(ReadFileBytes(file), std::string("one\r\nt\0o\r\n", 10));
    WriteFileBytes(file, "new");
    EXPECT_EQ(ReadFileBytes(file), "new");
    // The line end follows every line, the empty one and the last included.
    WriteFileLines(file, {"one", "", "t o"}, "\r\n");
    EXPECT_EQ(ReadFileBytes(file), "one\r\n\r\nt o\r\n");
}

TEST(Files, FailuresRaiseEInOutErrorWithErrno) {
    TTempDir dir;
    std::string file = dir.Write("file", "x");
    struct FailureCase {
        const char* Name;
        std::function<void()> Action;
        int ErrorCode;
    };
    // The error code tells the cases apart: ENOENT for something missing, EISDIR for a directory
    // used as a file, ENOTDIR for a path that leads through a file.
    const FailureCase cases[] = {
        {"write into a missing directory", [&] { WriteFileBytes(dir / "no/such", "x"); }, ENOENT},
        {"append into a missing directory", [&] { AppendFileBytes(dir / "no/such", "x"); }, ENOENT},
        {"write lines into a missing directory",
         [&] { WriteFileLines(dir / "no/such", {"x"}, "\n"); }, ENOENT},
        {"write onto a directory", [&] { WriteFileBytes(dir.Path(), "x"); }, EISDIR},
        {"append below a file", [&] { AppendFileBytes(file + "/child", "x"); }, ENOTDIR},
        {"read a missing file", [&] { ReadFileBytes(dir / "missing"); }, ENOENT},
        {"read a directory", [&] { ReadFileBytes(dir.Path()); }, EISDIR},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.Name);
        try {
            c.Action();
            ADD_FAILURE() << "no exception";
        } catch (const EInOutError& e) {
            EXPECT_EQ(e.ErrorCode, c.ErrorCode);
            // Every path in the table lies below dir, so finding the directory in the message
            // shows that the message names the path.
            EXPECT_NE(e.Message.find(dir.Path()), std::string::npos) << e.Message;
        }
    }
}

TEST(Files, Paths) {
    struct PathCase {
        const char* Path;
        const char* WithDelimiter;
        const char* Directory;
        const char* Name;
    };
    // Either kind of slash ends the directory part, and a path that ends in one gets no second. An
    // empty path stays empty, since a delimiter alone would turn it into the root.
    const PathCase cases[] = {
        {"/srv/vantrel", "/srv/vantrel/", "/srv/", "vantrel"},
        {"/srv/vantrel/", "/srv/vantrel/", "/srv/vantrel/", ""},
        {"C:\\srv\\S_PKG\\", "C:\\srv\\S_PKG\\", "C:\\srv\\S_PKG\\", ""},
        {"name.ini", "name.ini/", "", "name.ini"},
        {"", "", "", ""},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.Path);
        EXPECT_EQ(IncludeTrailingPathDelimiter(c.Path), c.WithDelimiter);
        EXPECT_EQ(ExtractFilePath(c.Path), c.Directory);
        EXPECT_EQ(ExtractFileName(c.Path), c.Name);
    }
    EXPECT_EQ(ToNativePath("\\sub\\dir/x"), "/sub/dir/x");
}

TEST(Files, TemporaryDirectory) {
    {
        TScopedEnv tmp("TMPDIR", "/var/tmp/vantrel");
        EXPECT_EQ(GetTempDirectory(), "/var/tmp/vantrel");
    }
    // A null and an empty value both fall back to /tmp. The cast gives the two elements one type,
    // without which the list would not compile.
    for (const char* unusable : {static_cast<const char*>(nullptr), ""}) {
        TScopedEnv tmp("TMPDIR", unusable);
        EXPECT_EQ(GetTempDirectory(), "/tmp");
    }
}

TEST(Files, LogonName) {
    AnsiString name = GetLogonName();
    EXPECT_FALSE(name.empty());
    EXPECT_LE(name.size(), 32u);
}

} // namespace
