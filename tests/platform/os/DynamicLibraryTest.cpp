// TDynamicLibrary: a real dlopen of a library built with the tests, and the failures.
#include "platform/os/DynamicLibrary.h"

#include <gtest/gtest.h>

namespace {

// Loads a library built for the tests, calls an export and unloads it, then tries loads that must
// fail. Load reports a failure by returning false and leaving a text in LastError, and Symbol
// gives null for an unknown name as well as after Unload. A function pointer got from Symbol may
// be called only while the library stays loaded.
TEST(DynamicLibrary, LoadsAndCallsAnExport) {
    TDynamicLibrary library;
    ASSERT_TRUE(library.Load(OS_TEST_LIBRARY)) << library.LastError();
    EXPECT_TRUE(library.Loaded());
    auto answer = reinterpret_cast<int (*)()>(library.Symbol("TestLibraryAnswer"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    EXPECT_EQ(library.Symbol("NoSuchExport"), nullptr);
    library.Unload();
    EXPECT_FALSE(library.Loaded());
    EXPECT_EQ(library.Symbol("TestLibraryAnswer"), nullptr);
}

TEST(DynamicLibrary, MissingFileFailsWithAMessage) {
    TDynamicLibrary library;
    const std::string path = "/nonexistent/Tolvek99S.DLL";
    EXPECT_FALSE(library.Load(path));
    EXPECT_FALSE(library.Loaded());
    EXPECT_NE(library.LastError().find(path), std::string::npos) << library.LastError();
}

TEST(DynamicLibrary, FileThatIsNoLibraryFails) {
    TDynamicLibrary library;
    EXPECT_FALSE(library.Load(VANTREL_SOURCE_DIR "/CMakeLists.txt"));
    EXPECT_FALSE(library.LastError().empty());
}

// dlopen searches the library path for a name without a slash, so a bare name gets "./" in front,
// while a path that already has a slash is kept.
TEST(DynamicLibrary, FilePathKeepsDlopenOffTheSearchPath) {
    EXPECT_EQ(LibraryFilePath("Tolvek47S.DLL"), "./Tolvek47S.DLL");
    EXPECT_EQ(LibraryFilePath("pkg/Tolvek47S.DLL"), "pkg/Tolvek47S.DLL");
    EXPECT_EQ(LibraryFilePath("/srv/S_PKG/Tolvek47S.DLL"), "/srv/S_PKG/Tolvek47S.DLL");
}

} // namespace
