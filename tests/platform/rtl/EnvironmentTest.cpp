// EnvironmentValue and SetEnvironmentValue over the process's environment.
#include "platform/rtl/Environment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

namespace {

TEST(Environment, ReadsWhatWasSetAndNothingForAMissingVariable) {
    const char* name = "VANTREL_ENVIRONMENT_TEST";
    // Clears any inherited value first, so that the null check below holds wherever the test runs.
    unsetenv(name);
    EXPECT_EQ(EnvironmentValue(name), nullptr);
    SetEnvironmentValue(name, "first");
    // The second call must replace the first value.
    SetEnvironmentValue(name, "second");
    ASSERT_NE(EnvironmentValue(name), nullptr);
    EXPECT_STREQ(EnvironmentValue(name), "second");
    unsetenv(name);
}

// An equals sign ends the name in an environment entry.
TEST(Environment, RefusesANameThatCannotBeSet) {
    EXPECT_THROW(SetEnvironmentValue("NAME=WITH=EQUALS", "x"), std::runtime_error);
}

} // namespace
