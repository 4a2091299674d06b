// Test support for the shared library: a temporary installation with its hive, files and alert log.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

// Sets an environment variable for the lifetime of the object and restores it afterwards.
class TScopedEnv {
public:
    TScopedEnv(std::string name, const std::optional<std::string>& value);
    TScopedEnv(const TScopedEnv&) = delete;
    TScopedEnv& operator=(const TScopedEnv&) = delete;
    ~TScopedEnv();

private:
    std::string name_;
    std::optional<std::string> saved_;
};

using TRegistryValues = std::vector<std::pair<std::string, std::string>>;

// A fresh directory per test, holding the hive (VANTREL_REGISTRY) and the temporary directory
// (TMPDIR); both variables point into it while the test runs.
class LibTest : public testing::Test {
protected:
    LibTest();
    ~LibTest() override;

    // Writes the hive with the framework's installation key holding these string values.
    void WriteInstallKey(const TRegistryValues& values);
    // Writes a file below the test directory, creating its folders.
    void WriteFile(const std::string& relativePath, const std::string& bytes);
    // The lines of the alert log files under root + "/Log" in name order, each time stamp
    // "[date time] " shown as "[T] ".
    std::vector<std::string> AlertLines(const std::string& root) const;
    bool AlertLogExists(const std::string& root) const;

    std::string Dir;     // the test directory, without a final delimiter
    std::string TempDir; // what TMPDIR names

private:
    std::optional<TScopedEnv> registryEnv_;
    std::optional<TScopedEnv> tempEnv_;
};
