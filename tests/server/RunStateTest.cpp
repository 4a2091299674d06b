// TRunState's texts: each state has the text that BATCHRUN, the API and the journal hold and
// reads back from it, a text that names no state is refused, also where a row or a journal holds
// it, and the console has a caption for every state in each of its languages.
#include "appserver/server/RunState.h"
#include "appserver/server/RunJournal.h"
#include "appserver/server/RunRepository.h"
#include "platform/os/Files.h"
#include "tests/support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

namespace {

using testing::AllOf;
using testing::HasSubstr;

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

// The message of what `read` threw; "" when it threw nothing.
template <typename TRead>
std::string RefusalOf(const TRead& read) {
    try {
        read();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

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
        EXPECT_THAT(RefusalOf([&] { ParseRunState(text); }), HasSubstr('"' + text + '"'));
    }
}

TEST(RunState, AStoredStateThatTheServerDoesNotKnowIsRefused) {
    TTempDir dir;
    TRunRepository repository(OpenSqliteRunDatabase(dir / "runs.db"), "here:1");
    repository.EnsureTable();
    const int64_t id = repository.Submit("Probe.DLL", "[]", "Q", 10).value();
    repository.Exec("UPDATE BATCHRUN SET STATE = 'paused' WHERE ID = $1", {std::to_string(id)});
    EXPECT_THAT(RefusalOf([&] { repository.Find(id); }), HasSubstr("\"paused\""));
    EXPECT_THAT(RefusalOf([&] { repository.ListSummaries(std::nullopt, 10); }),
                HasSubstr("\"paused\""));
    EXPECT_THAT(RefusalOf([&] { repository.ReadMetrics({1000}); }), HasSubstr("\"paused\""));

    // A journal's outcome in such a state stays in the journal, whose name the error gives.
    const std::string journal = dir / "here:1.journal";
    const std::string line = R"({"id":1,"state":"paused","durationMs":5,"commits":0,)"
                             R"("rollbacks":0,"ended":"2004-02-29T12:30:00.000Z"})"
                             "\n";
    WriteFileBytes(journal, line);
    EXPECT_THAT(RefusalOf([&] { TRunJournal opened(journal, repository); }),
                AllOf(HasSubstr(journal), HasSubstr("\"paused\"")));
    EXPECT_EQ(ReadFileBytes(journal), line);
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
