// SysErrorMessage: the C library's texts of system error numbers.
#include "platform/rtl/SysErrorMessage.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <utility>

namespace {

TEST(SysErrorMessage, GivesTheLibraryTextOfEachNumber) {
    const std::pair<int, const char*> cases[] = {
        {ENOENT, "No such file or directory"},
        {EACCES, "Permission denied"},
        {0, "Success"},
        {99999, "Unknown error 99999"}, // written into the caller's buffer, not a constant
    };
    for (const auto& [error, text] : cases)
        EXPECT_EQ(SysErrorMessage(error), text) << error;
}

} // namespace
