// TRunState's texts: each state has the text that BATCHRUN, the API and the journal hold and
// reads back from it, a text that names no state is refused, and the console has a caption for
// every state in each of its languages.
#include "appserver/server/RunState.h"
#include "platform/os/Files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

namespace {

struct TCase {
    TRunState State;
    const char* Text;
    bool Ended;
};

const TCase kCases[] = {
    {TRunState::Queued, "queued", false},      {TRunState::Running, "running", false},
    {TRunState::Succeeded, "succeeded", true}, {TRunState::Failed, "failed", true},
    {TRunState::Cancelled, "cancelled", true},
};

TEST(RunState, EveryStateHasItsTextAndReadsBackFromIt) {
    ASSERT_EQ(std::size(kRunStates), std::size(kCases));
    for (size_t i = 0; i < std::size(kCases); ++i) {
        const TCase& c = kCases[i];
        EXPECT_EQ(kRunStates[i], c.State) << c.Text;
        EXPECT_STREQ(RunStateText(c.State), c.Text);
        EXPECT_EQ(FindRunState(c.Text), c.State) << c.Text;
        EXPECT_EQ(ParseRunState(c.Text), c.State) << c.Text;
        EXPECT_EQ(HasEnded(c.State), c.Ended) << c.Text;
    }
}

TEST(RunState, ATextThatNamesNoStateIsRefused) {
    for (const std::string text : {"", "Queued", "canceled", "queued ", " failed", "run"}) {
        EXPECT_EQ(FindRunState(text), std::nullopt) << text;
        try {
            ParseRunState(text);
            ADD_FAILURE() << "taken as a state: \"" << text << "\"";
        } catch (const std::runtime_error& e) {
            EXPECT_THAT(e.what(), testing::HasSubstr("\"" + text + "\""));
        }
    }
}

TEST(RunState, TheConsoleShowsEveryStateInEachLanguage) {
    const nlohmann::json texts = nlohmann::json::parse(
        ReadFileBytes(std::string(VANTREL_SOURCE_DIR) + "/appserver/console/texts.json"));
    for (const char* language : {"zh", "en"})
        for (TRunState state : kRunStates)
            EXPECT_TRUE(texts.at(language).contains(std::string("state.") + RunStateText(state)))
                << language << " " << RunStateText(state);
}

} // namespace
