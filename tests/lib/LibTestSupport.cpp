// Test support for the shared library: a temporary installation with its hive, files and alert log.
#include "tests/lib/LibTestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

TScopedEnv::TScopedEnv(std::string name, const std::optional<std::string>& value)
    : name_(std::move(name)) {
    if (const char* current = std::getenv(name_.c_str()))
        saved_ = current;
    if (value)
        setenv(name_.c_str(), value->c_str(), 1);
    else
        unsetenv(name_.c_str());
}

TScopedEnv::~TScopedEnv() {
    if (saved_)
        setenv(name_.c_str(), saved_->c_str(), 1);
    else
        unsetenv(name_.c_str());
}

namespace {

std::string RegQuoted(const std::string& text) {
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '\\' || c == '"')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

std::string ReadWholeFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

} // namespace

LibTest::LibTest() {
    std::string pattern = (fs::temp_directory_path() / "vantrel-lib-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a test directory");
    Dir = pattern;
    TempDir = Dir + "/tmp";
    fs::create_directories(TempDir);
    registryEnv_.emplace("VANTREL_REGISTRY", Dir + "/system.reg");
    tempEnv_.emplace("TMPDIR", TempDir);
}

LibTest::~LibTest() {
    tempEnv_.reset();
    registryEnv_.reset();
    fs::remove_all(Dir);
}

void LibTest::WriteInstallKey(const TRegistryValues& values) {
    std::string hive = "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\QVM\\Vantrel]\r\n";
    for (const auto& [name, value] : values)
        hive += RegQuoted(name) + "=" + RegQuoted(value) + "\r\n";
    WriteFile("system.reg", hive);
}

void LibTest::WriteFile(const std::string& relativePath, const std::string& bytes) {
    fs::path path = fs::path(Dir) / relativePath;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<std::string> LibTest::AlertLines(const std::string& root) const {
    static const std::regex kStamp(R"(^\[\d{4}/\d{2}/\d{2}( \d{2}:\d{2}:\d{2})?\] )");
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(fs::path(root) / "Log"))
        files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::vector<std::string> lines;
    for (const fs::path& file : files) {
        std::string text = ReadWholeFile(file);
        EXPECT_TRUE(text.ends_with("\r\n")) << file;
        for (size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos;
             start = end + 2)
            lines.push_back(std::regex_replace(text.substr(start, end - start), kStamp, "[T] "));
    }
    return lines;
}

bool LibTest::AlertLogExists(const std::string& root) const {
    return fs::exists(fs::path(root) / "Log");
}
