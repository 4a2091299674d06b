// Slow, idle and wrong-token clients against a real server over real sockets: they cost the
// server little, and a correct request is still answered. Each client address is one of
// 127.0.0.0/8, which Linux routes to loopback.
#include "tests/server/ServerProcess.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

namespace {

class PeerLimits : public testing::Test {
protected:
    void SetUp() override {
        site_ = std::make_unique<TBatchSite>(TInstallEngine::Sqlite);
        ConfigureServer(*site_);
        server_ = std::make_unique<TServerProcess>(1);
    }
    void TearDown() override {
        for (int fd : open_)
            close(fd);
    }

    // Connections from addresses 127.0.0.first and on, 25 from each.
    void Open(int count, int first, const std::string& send) {
        for (int i = 0; i < count; ++i) {
            const int fd =
                ConnectFrom("127.0.0." + std::to_string(first + i / 25), server_->Port());
            if (!send.empty())
                ::send(fd, send.data(), send.size(), MSG_NOSIGNAL);
            open_.push_back(fd);
        }
    }

    // True when the server ended the connection: recv sees its end or a reset before the
    // socket's receive guard (30 s) runs out.
    static bool ClosedByServer(int fd) {
        char byte = 0;
        const ssize_t n = recv(fd, &byte, 1, 0);
        return n == 0 || (n < 0 && errno == ECONNRESET);
    }

    std::unique_ptr<TBatchSite> site_;
    std::unique_ptr<TServerProcess> server_;
    std::vector<int> open_;
};

TEST_F(PeerLimits, SlowAndIdleConnectionsLeaveTheServerAnsweringAndAreClosed) {
    // A body that stops halfway: the server's body time (30 s) is past the socket's usual
    // guard, so this one waits longer.
    const int slowBody = ConnectFrom("127.0.0.80", server_->Port());
    const timeval guard{90, 0};
    setsockopt(slowBody, SOL_SOCKET, SO_RCVTIMEO, &guard, sizeof guard);
    const std::string halfBody =
        "POST /api/runs HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 100\r\n\r\n{\"lib";
    send(slowBody, halfBody.data(), halfBody.size(), MSG_NOSIGNAL);
    Open(200, 10, "");                                          // idle: connected, silent
    Open(200, 30, "GET /api/runs HTTP/1.1\r\nHost: 127.0.0.1"); // slow: headers never end
    httplib::Result answer = server_->Client().Get("/api/runs");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    // One address holds 32 connections at most: the 33rd is closed at once.
    std::vector<int> many;
    for (int i = 0; i < 33; ++i)
        many.push_back(ConnectFrom("127.0.0.60", server_->Port()));
    EXPECT_TRUE(ClosedByServer(many.back()));
    for (int fd : many)
        close(fd);
    // A peer late with its headers, and one that sends nothing, are closed by the server.
    EXPECT_TRUE(ClosedByServer(open_.front()));
    EXPECT_TRUE(ClosedByServer(open_.back()));
    EXPECT_TRUE(ClosedByServer(slowBody));
    close(slowBody);
}

TEST_F(PeerLimits, WrongTokensAreLimitedPerAddressAndTheRightOneStillPasses) {
    auto get = [this](const std::string& token, const std::string& from) {
        return RawExchange(
            server_->Port(),
            "GET /api/runs HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(server_->Port()) +
                "\r\nAuthorization: Bearer " + token + "\r\nConnection: close\r\n\r\n",
            from);
    };
    // Once the right token has passed its slow check, it passes by its digest, which no limit
    // stands in front of; an address that is limited gets no slow check at all.
    ASSERT_EQ(StatusOf(get(kTestToken, "127.0.0.1")), 200);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(StatusOf(get("wrong-" + std::to_string(i), "127.0.0.70")), 401) << i;
    const std::string limited = get("wrong-again", "127.0.0.70");
    EXPECT_EQ(StatusOf(limited), 429);
    EXPECT_NE(limited.find("Retry-After: "), std::string::npos) << limited;
    EXPECT_EQ(StatusOf(get(kTestToken, "127.0.0.70")), 200);
    EXPECT_EQ(StatusOf(get("wrong", "127.0.0.71")), 401) << "another address is not limited";
}

} // namespace
