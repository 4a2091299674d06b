// The batch server's HTTP limits over real sockets: bodies however they arrive, nesting, texts
// longer than their columns, on SQLite and PostgreSQL.
#include "tests/server/ServerProcess.h"

#include <gtest/gtest.h>

namespace {

using nlohmann::json;

// Fixture run once per database engine. Each test gets its own site and its own server, so a run
// list that is empty at the end of a test speaks for that test alone.
class HttpLimits : public testing::TestWithParam<TInstallEngine> {
protected:
    void SetUp() override {
        SKIP_WITHOUT_ENGINE(GetParam());
        site_ = std::make_unique<TBatchSite>(GetParam());
        ConfigureServer(*site_);
        server_ = std::make_unique<TServerProcess>(1);
    }

    // A request of its own connection, with the server's Host and the token.
    std::string Request(const std::string& line, const std::string& headers,
                        const std::string& body = "") const {
        // Each header in `headers` must bring its own CRLF, because the blank line that ends the
        // head is added right after them. Framing is the caller's too: nothing here adds a
        // Content-Length for `body`.
        return line + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(server_->Port()) +
               "\r\nAuthorization: Bearer " + kTestToken + "\r\nConnection: close\r\n" + headers +
               "\r\n" + body;
    }

    int Exchange(const std::string& request) const {
        return StatusOf(RawExchange(server_->Port(), request));
    }

    std::string Submitted(const json& body) const {
        return server_->Client().Post("/api/runs", body.dump(), "application/json")->body;
    }

    // Members are destroyed in reverse order, so the server goes before the site it runs on.
    std::unique_ptr<TBatchSite> site_;
    std::unique_ptr<TServerProcess> server_;
};

// A chunked body of at least `size` bytes, rounded up to whole 64 KiB chunks: 2 << 20 gives 32 of
// them. The "10000" is the chunk's length in hexadecimal (65536) and must change along with it.
std::string Chunked(size_t size) {
    const std::string chunk(64 * 1024, 'x');
    std::string body;
    for (size_t sent = 0; sent < size; sent += chunk.size())
        body += "10000\r\n" + chunk + "\r\n";
    return body + "0\r\n\r\n";
}

TEST_P(HttpLimits, OneBodyLimitHoweverTheBodyArrives) {
    const std::string json = "Content-Type: application/json\r\n";
    // 2 << 20 is 2097152, the number the Content-Length below spells out.
    const std::string twoMiB(2 << 20, 'x');
    EXPECT_EQ(Exchange(Request("POST /api/runs", json + "Transfer-Encoding: chunked\r\n",
                               Chunked(2 << 20))),
              413);
    EXPECT_EQ(Exchange(Request("POST /api/runs", json + "Content-Length: 2097152\r\n", twoMiB)),
              413);
    // Four bytes are far below any size refused here, so the 415 can only come from the
    // Content-Encoding.
    EXPECT_EQ(Exchange(Request("POST /api/runs",
                               json + "Content-Encoding: gzip\r\nContent-Length: 4\r\n", "abcd")),
              415);
    // Far past the limit the server stops reading: a 413 or a closed connection, never a run.
    const int flood = Exchange(
        Request("POST /api/runs", json + "Transfer-Encoding: chunked\r\n", Chunked(50 << 20)));
    EXPECT_TRUE(flood == 413 || flood == 0) << flood;
    // Any content type under the limit is read, and judged by what it holds.
    EXPECT_EQ(Exchange(Request("POST /api/runs",
                               "Content-Type: application/x-www-form-urlencoded\r\n"
                               "Content-Length: 8192\r\n",
                               std::string(8192, 'a'))),
              400);
    // A request that needs no body is taken without one.
    EXPECT_EQ(Exchange(Request("POST /api/runs/999/cancel", "")), 404);
    // None of the requests above left a run behind. The local string named json does not get in
    // the way: a name before :: is looked up among types and namespaces only.
    EXPECT_EQ(json::parse(server_->Client().Get("/api/runs")->body)["runs"], json::array());
}

TEST_P(HttpLimits, DeepNestingAndTextsPastTheirColumnsGet400NamingTheField) {
    // The brackets balance, so this is valid JSON and depth is the only ground for refusal: the
    // object, the params array and 60000 more arrays make 60002 levels.
    const std::string deep = R"({"library": "ServerProbeS.DLL", "params": [)" +
                             std::string(60000, '[') + std::string(60000, ']') + "]}";
    EXPECT_NE(server_->Client()
                  .Post("/api/runs", deep, "application/json")
                  ->body.find("nests deeper than 256"),
              std::string::npos);
    const std::string tooLong(256, 'Q');
    // Each body goes with the field its refusal must name. Strings with a NUL inside are built
    // with an explicit length, since a plain literal would end at the NUL: "ServerProbeS.DLL" is
    // 16 characters, and the 17th is the NUL.
    const std::pair<json, const char*> refused[] = {
        {ProbeRun({tooLong}), "queue id"},
        {ProbeRun({std::string("Q1\0X", 4)}), "queue id"},
        {{{"library", std::string(300, 'L') + ".DLL"}, {"params", json::array()}}, "library"},
        {{{"library", std::string("ServerProbeS.DLL\0", 17)}, {"params", json::array()}},
         "library"},
    };
    for (const auto& [body, field] : refused) {
        httplib::Result result =
            server_->Client().Post("/api/runs", body.dump(), "application/json");
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 400) << body.dump().substr(0, 60);
        EXPECT_NE(result->body.find(field), std::string::npos) << result->body;
    }
    // 255 characters fit, however many bytes they take in UTF-8.
    std::string wide;
    // Three bytes make one character, so the id is 765 bytes long but 255 characters.
    for (int i = 0; i < 255; ++i)
        wide += "\xe9\x98\x9f";
    const int64_t id = server_->Submit(ProbeRun({wide, "return"}));
    EXPECT_EQ(server_->WaitForEnd(id)["queueId"], wide);
}

INSTANTIATE_TEST_SUITE_P(Engines, HttpLimits,
                         testing::Values(TInstallEngine::Sqlite, TInstallEngine::Postgres),
                         [](const testing::TestParamInfo<TInstallEngine>& info) {
                             return EngineName(info.param);
                         });

} // namespace
