// Test support for the shared library: a temporary installation with its hive, files and alert log.
#pragma once

#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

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
    TTempDir dir_;
    std::optional<TScopedEnv> registryEnv_;
    std::optional<TScopedEnv> tempEnv_;
};
