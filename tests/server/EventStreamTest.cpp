// The console's event stream against a real server: it pushes the runs when they change, and
// a server stopped while streams are open ends them and exits cleanly.
#include "tests/server/ServerProcess.h"

#include <gtest/gtest.h>

#include <csignal>
#include <regex>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using nlohmann::json;

// The session cookie of a sign-in with the test token.
std::string SignIn(int port) {
    const std::string body = std::string("token=") + kTestToken;
    const std::string answer = RawExchange(
        port, "POST /signin HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                  "\r\nOrigin: http://127.0.0.1:" + std::to_string(port) +
                  "\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                  std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    std::smatch match;
    if (!std::regex_search(answer, match, std::regex("vantrel_session=([0-9a-f]+)")))
        throw std::runtime_error("no session: " + answer);
    return match[0].str();
}

// A signed-in console's event stream, opened.
int OpenStream(int port) {
    const int fd = ConnectFrom("127.0.0.1", port);
    const std::string request =
        "GET /console/events HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
        "\r\nCookie: " + SignIn(port) + "\r\n\r\n";
    send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    return fd;
}

// Reads from the stream until what it sent holds the pattern; false when the stream ends
// first (or the socket's 30 s guard runs out).
bool ReadUntil(int fd, const std::regex& pattern, std::string& received) {
    char buffer[4096];
    while (!std::regex_search(received, pattern)) {
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            return false;
        received.append(buffer, static_cast<size_t>(n));
    }
    return true;
}

TEST(EventStream, PushesTheRunsThatChangedAndEndsWithTheServer) {
    TBatchSite site(TInstallEngine::Sqlite);
    ConfigureServer(site);
    TServerProcess server(1);
    const int fd = OpenStream(server.Port());
    std::string received;
    ASSERT_TRUE(ReadUntil(fd, std::regex(R"(data: \{"runs":\[\]\})"), received)) << received;

    const auto endedEvent = [](int64_t id) {
        return std::regex("data: \\{\"changed\":[^\\n]*\"id\":" + std::to_string(id) +
                          ",[^\\n]*\"state\":\"succeeded\"[^\\n]*\n");
    };
    const int64_t first = server.Submit(ProbeRun({"return"}));
    EXPECT_TRUE(ReadUntil(fd, endedEvent(first), received)) << received;
    // The first run has ended and changes no more: what follows names the second alone.
    received.clear();
    const int64_t second = server.Submit(ProbeRun({"return"}));
    EXPECT_TRUE(ReadUntil(fd, endedEvent(second), received)) << received;
    EXPECT_EQ(received.find("\"id\":" + std::to_string(first) + ","), std::string::npos)
        << received;

    server.Kill(SIGTERM);
    EXPECT_FALSE(ReadUntil(fd, std::regex("never sent"), received));
    EXPECT_EQ(server.Wait(), 0);
    close(fd);
}

// Lists and streams carry no parameters, whatever their size; the run's own route does.
TEST(RunSummaries, LeaveParametersOutOfListsAndStreams) {
    TBatchSite site(TInstallEngine::Sqlite);
    ConfigureServer(site);
    TServerProcess server(1);
    const std::string longText(10000, 'p');
    const int64_t id = server.WaitForEnd(server.Submit(ProbeRun({"return", longText})))["id"];
    const json runs = json::parse(server.Client().Get("/api/runs")->body)["runs"];
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0]["id"], id);
    EXPECT_FALSE(runs[0].contains("params")) << runs[0].dump().substr(0, 200);
    EXPECT_EQ(server.Run(id)["params"][1], longText);

    const int fd = OpenStream(server.Port());
    std::string received;
    ASSERT_TRUE(ReadUntil(fd, std::regex("data: .*\n\n"), received)) << received;
    EXPECT_EQ(received.find("params"), std::string::npos) << received.substr(0, 300);
    close(fd);
}

} // namespace
