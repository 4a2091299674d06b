// Test support for the shared library: a temporary installation with its hive, files and alert log.
#include "tests/lib/LibTestSupport.h"
#include "tests/support/HiveText.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the "\r\n" pairs that AlertLines splits on. A file that cannot be opened gives
// an empty string.
std::string ReadWholeFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

} // namespace

// Both variables are set during construction, so they are in place before a derived fixture's
// SetUp runs.
LibTest::LibTest() {
    Dir = dir_.Path();
    TempDir = Dir + "/tmp";
    fs::create_directories(TempDir);
    registryEnv_.emplace("VANTREL_REGISTRY", Dir + "/system.reg");
    tempEnv_.emplace("TMPDIR", TempDir);
}

// The environment settings end in reverse order of their creation, before the member dir_ is
// destroyed.
LibTest::~LibTest() {
    tempEnv_.reset();
    registryEnv_.reset();
}

// WriteFile truncates, so a second call replaces the whole hive and only the last set of values
// remains.
void LibTest::WriteInstallKey(const TRegistryValues& values) {
    THiveText hive;
    hive.Key(kInstallKey);
    for (const auto& [name, value] : values)
        hive.Value(name, value);
    WriteFile("system.reg", hive.Text());
}

void LibTest::WriteFile(const std::string& relativePath, const std::string& bytes) {
    fs::path path = fs::path(Dir) / relativePath;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<std::string> LibTest::AlertLines(const std::string& root) const {
    // The time part is optional: "[2024/01/02 10:11:12] " and "[2024/01/02] " both become "[T] ".
    // A line without a stamp stays as it is.
    static const std::regex kStamp(R"(^\[\d{4}/\d{2}/\d{2}( \d{2}:\d{2}:\d{2})?\] )");
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(fs::path(root) / "Log"))
        files.push_back(entry.path());
    // directory_iterator promises no order, so sorting makes the result repeatable.
    std::sort(files.begin(), files.end());
    std::vector<std::string> lines;
    for (const fs::path& file : files) {
        std::string text = ReadWholeFile(file);
        EXPECT_TRUE(text.ends_with("\r\n")) << file;
        // Text after the last "\r\n" is not returned; the expectation above reports such a file.
        for (size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos;
             start = end + 2)
            lines.push_back(std::regex_replace(text.substr(start, end - start), kStamp, "[T] "));
    }
    return lines;
}

bool LibTest::AlertLogExists(const std::string& root) const {
    return fs::exists(fs::path(root) / "Log");
}
