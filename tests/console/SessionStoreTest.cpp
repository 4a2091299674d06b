// Tests of TSessionStore: ids, lifetime, sign-out and the bound on live sessions.
#include "appserver/console/SessionStore.h"

#include <gtest/gtest.h>

#include <set>

using namespace std::chrono_literals;

namespace {

// The tests pass this fixed time, or one counted from it, to the store, so no test waits or
// depends on the real clock. It lies about 57 years after the clock's epoch.
const TSessionStore::TClock::time_point kStart{std::chrono::hours(500000)};

TEST(SessionStoreTest, IdsAreLongRandomHexAndDistinct) {
    TSessionStore sessions(12h);
    std::set<std::string> ids;
    for (int i = 0; i < 100; ++i) {
        std::string id = sessions.Open(kStart);
        EXPECT_EQ(id.size(), 64u);
        EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
        ids.insert(id);
    }
    // The set drops duplicates, so 100 entries after 100 openings mean that no id was repeated.
    EXPECT_EQ(ids.size(), 100u);
}

TEST(SessionStoreTest, SessionEndsWhenItsLifetimeHasPassed) {
    TSessionStore sessions(12h);
    std::string id = sessions.Open(kStart);
    EXPECT_TRUE(sessions.IsOpen(id, kStart + 12h - 1s));
    // The end is exclusive: a session opened for 12 hours is live one second before the mark and
    // ended exactly on it.
    EXPECT_FALSE(sessions.IsOpen(id, kStart + 12h));
    // An ended session does not come back for a clock that goes back.
    EXPECT_FALSE(sessions.IsOpen(id, kStart));
}

TEST(SessionStoreTest, CloseEndsOnlyThatSession) {
    TSessionStore sessions(1h);
    std::string first = sessions.Open(kStart);
    std::string second = sessions.Open(kStart);
    sessions.Close(first);
    // Closing an id the store does not know must neither raise nor touch the other session.
    sessions.Close("not a session");
    EXPECT_FALSE(sessions.IsOpen(first, kStart));
    EXPECT_TRUE(sessions.IsOpen(second, kStart));
}

TEST(SessionStoreTest, UnknownAndMalformedIdsAreRefused) {
    TSessionStore sessions(1h);
    std::string id = sessions.Open(kStart);
    std::string altered = id;
    // The replacement always differs from the old character and is still a hex digit, so the
    // altered id keeps its proper form and can be refused only for its value.
    altered[10] = altered[10] == 'a' ? 'b' : 'a';
    for (const std::string& presented :
         {std::string(), altered, id.substr(0, 63), id + "0", std::string(64, '0')})
        EXPECT_FALSE(sessions.IsOpen(presented, kStart)) << presented;
}

// With a bound of 3, the fourth sign-in ends ids[0] and leaves the other three. The checks at 5
// seconds lie far inside the one-hour lifetime, so the first session can have ended only through
// the bound; the openings one second apart make clear which is oldest.
TEST(SessionStoreTest, SignInBeyondTheBoundEndsTheOldestSession) {
    TSessionStore sessions(1h, 3);
    std::vector<std::string> ids;
    for (int i = 0; i < 4; ++i)
        ids.push_back(sessions.Open(kStart + std::chrono::seconds(i)));
    EXPECT_FALSE(sessions.IsOpen(ids[0], kStart + 5s));
    for (int i = 1; i < 4; ++i)
        EXPECT_TRUE(sessions.IsOpen(ids[i], kStart + 5s)) << i;
}

} // namespace
