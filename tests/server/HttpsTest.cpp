// The batch server over HTTPS, with a certificate the test makes with openssl: the API, the
// console's Secure cookie and its Origin check on the https scheme, and [Server] PublicOrigin.
#include "tests/server/ServerProcess.h"
#include "tests/support/JobProcess.h"

#include <gtest/gtest.h>

namespace {

// Fixture with a fresh self-signed certificate for each test: SetUp makes it, points the server's
// settings at it and starts the server, and Curl then accepts that certificate as its only
// authority.
class Https : public testing::Test {
protected:
    void SetUp() override {
        site_ = std::make_unique<TBatchSite>(TInstallEngine::Sqlite);
        certificate_ = site_->Path("server.crt");
        const std::string key = site_->Path("server.key");
        const TJobExit made =
            RunJob({"/usr/bin/openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout",
                    key, "-out", certificate_, "-days", "1", "-subj", "/CN=127.0.0.1", "-addext",
                    "subjectAltName=IP:127.0.0.1"});
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
        // certificate.
        ASSERT_EQ(made.ExitCode, 0) << made.Err;
        ConfigureServer(*site_, "TLSCertificate=" + certificate_ + "\r\nTLSKey=" + key + "\r\n");
        server_ = std::make_unique<TServerProcess>(1);
        // The port is asked of the running server, so the origin can only be put together last.
        origin_ = "https://127.0.0.1:" + std::to_string(server_->Port());
    }

    // curl over HTTPS, trusting the test's certificate alone: the headers and the body.
    TJobExit Curl(std::vector<std::string> args) const {
        // --cacert takes the place of curl's default authorities, and -i puts the status line and
        // headers into Out, where the tests look for the status and the cookie.
        std::vector<std::string> command = {"/usr/bin/curl", "-s",         "-i", "--cacert",
                                            certificate_,    "--max-time", "30"};
        command.insert(command.end(), args.begin(), args.end());
        return RunJob(command);
    }

    std::unique_ptr<TBatchSite> site_;
    std::unique_ptr<TServerProcess> server_;
    std::string certificate_;
    std::string origin_;
};

TEST_F(Https, ServesTheApiAndTheConsoleOverTlsOnly) {
    const TJobExit runs =
        Curl({"-H", std::string("Authorization: Bearer ") + kTestToken, origin_ + "/api/runs"});
    ASSERT_EQ(runs.ExitCode, 0) << runs.Err;
    EXPECT_EQ(StatusOf(runs.Out), 200) << runs.Out;
    EXPECT_NE(runs.Out.find(R"({"runs":[]})"), std::string::npos) << runs.Out;

    const std::string form = std::string("token=") + kTestToken;
    // --data makes curl send a POST with a form body, as the sign-in page would.
    const TJobExit signIn = Curl({"-H", "Origin: " + origin_, "--data", form, origin_ + "/signin"});
    EXPECT_EQ(StatusOf(signIn.Out), 303) << signIn.Out;
    EXPECT_NE(signIn.Out.find("; Secure;"), std::string::npos) << signIn.Out;
    // The page's origin is https: the same host under http is another site.
    const TJobExit plainOrigin =
        Curl({"-H", "Origin: http://127.0.0.1:" + std::to_string(server_->Port()), "--data", form,
              origin_ + "/signin"});
    // Token and form are those of the sign-in that passed; only the Origin's scheme differs, so
    // the 403 is the Origin check's.
    EXPECT_EQ(StatusOf(plainOrigin.Out), 403) << plainOrigin.Out;

    // Out holds the status code alone, as the body goes to /dev/null. curl writes 000 when it gets
    // no HTTP answer, so a dropped connection passes as well as an error status.
    const TJobExit plain =
        RunJob({"/usr/bin/curl", "-s", "--max-time", "10", "-o", "/dev/null", "-w", "%{http_code}",
                "http://127.0.0.1:" + std::to_string(server_->Port()) + "/metrics"});
    EXPECT_NE(plain.Out, "200") << "plain HTTP is not served on the HTTPS port";
}

TEST(HttpsSettings, CertificateAndKeyGoTogetherAndPublicOriginIsAnOrigin) {
    // Extra settings lines, and the text the server's output must hold. The second case names both
    // files, so it gets past the pairing rule and fails on reading them.
    const std::pair<const char*, const char*> cases[] = {
        {"TLSCertificate=/nonexistent.crt\r\n", "TLSCertificate and TLSKey go together"},
        {"TLSCertificate=/nonexistent.crt\r\nTLSKey=/nonexistent.key\r\n", "cannot be read"},
        {"PublicOrigin=https://batch.example/console\r\n", "is not of the form"},
    };
    for (const auto& [lines, message] : cases) {
        TBatchSite site(TInstallEngine::Sqlite);
        ConfigureServer(site, lines);
        // The server is expected to end by itself with status 2. Port 0 lets the system pick a
        // free port.
        auto [status, output] = RunServerToEnd({"--listen", "127.0.0.1:0"});
        EXPECT_EQ(status, 2) << lines;
        EXPECT_NE(output.find(message), std::string::npos) << output;
    }
}

// Behind a proxy that ends TLS, the browser's origin is the public one, not the server's.
TEST(PublicOrigin, TheConsoleTakesTheProxysOriginAndSetsASecureCookie) {
    TBatchSite site(TInstallEngine::Sqlite);
    ConfigureServer(site, "PublicOrigin=https://batch.example\r\nHosts=batch.example\r\n");
    TServerProcess server(1);
    // Signs in over plain HTTP with the public host name, as a proxy would pass the request on;
    // only the Origin varies between calls.
    auto signIn = [&](const std::string& origin) {
        const std::string body = std::string("token=") + kTestToken;
        return RawExchange(server.Port(),
                           "POST /signin HTTP/1.1\r\nHost: batch.example\r\nOrigin: " + origin +
                               "\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                               "Content-Length: " +
                               std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" +
                               body);
    };
    const std::string accepted = signIn("https://batch.example");
    EXPECT_EQ(StatusOf(accepted), 303) << accepted;
    // The cookie is Secure although this connection is not TLS: the public origin's scheme
    // decides.
    EXPECT_NE(accepted.find("; Secure;"), std::string::npos) << accepted;
    EXPECT_EQ(StatusOf(signIn("http://batch.example")), 403);
}

} // namespace
