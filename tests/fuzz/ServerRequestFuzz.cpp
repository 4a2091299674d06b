// Fuzz target: raw HTTP requests to the batch server's routes (request line, headers, JSON
// bodies), sent over loopback to an in-process server on an SQLite job repository.
#include "appserver/server/HttpServer.h"
#include "appserver/server/ServerServices.h"
#include "tests/fuzz/FuzzScratch.h"

#include <sodium.h>

#include <arpa/inet.h>
#include <fstream>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The seeds' token. Its hash uses libsodium's least work, so that every request that carries
// a wrong token is still checked quickly.
constexpr char kToken[] = "fuzz-token";

std::string QuickTokenHash() {
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium cannot start");
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, kToken, sizeof kToken - 1, crypto_pwhash_OPSLIMIT_MIN,
                          crypto_pwhash_MEMLIMIT_MIN) != 0)
        throw std::runtime_error("cannot hash the token");
    return hash;
}

// An empty file, which SQLite opens as an empty database.
std::string EmptyDatabaseFile() {
    std::string path = FuzzScratchDirectory() + "/runs.db";
    std::ofstream(path).flush();
    return path;
}

// The library directory, with "Fuzz.DLL" in it, and the seeds' token and Host.
TServerConfig FuzzConfig() {
    const std::string& dir = FuzzScratchDirectory();
    std::ofstream(dir + "/Fuzz.DLL").put('\0');
    TServerConfig config;
    config.TokenHash = QuickTokenHash();
    config.LibraryDirs = {dir};
    config.LogDirectory = dir + "/";
    config.Hosts = {"127.0.0.1"};
    return config;
}

// The server, its repository and a queue whose workers never start, so that submitted runs
// stay queued; one library file "Fuzz.DLL" is there to be named.
struct TFuzzServer {
    TFuzzServer() {
        repository.EnsureTable();
        schedules.EnsureTables();
        RegisterRoutes(routes, services);
        daemon.Start(RouteRequests(routes, TServerHosts(config, port)));
    }

    TServerConfig config = FuzzConfig();
    TRunRepository repository{OpenSqliteRunDatabase(EmptyDatabaseFile()), "fuzz:0"};
    TRunJournal journal{FuzzScratchDirectory() + "/fuzz:0.journal", repository};
    TRunLogStore logStore{FuzzScratchDirectory() + "/logs", FuzzScratchDirectory() + "/"};
    TRunQueue queue{repository, config, "/nonexistent/vantrel", journal, logStore};
    TTokenCheck tokens{config.TokenHash};
    TScheduleStore schedules{repository};
    TScheduler scheduler{repository, schedules, {}, {}};
    TServerServices services{config, repository, queue, tokens, schedules, scheduler};
    THttpRoutes routes;
    THttpDaemon daemon{"127.0.0.1", 0};
    int port = daemon.Port();
};

// Sends the bytes, ends the request side and reads the answer to the server's close, or for
// 250 ms at most: the server keeps a request that the bytes left unfinished until its header
// or body time has passed. Each exchange comes from the next of 200 loopback addresses, so
// that the connections the server still holds stay under its limit per address.
void Exchange(int port, std::string_view request) {
    static int exchanges = 0;
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK + 1 + exchanges++ % 200);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const timeval patience{0, 250000};
    if (fd < 0 || setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience) != 0 ||
        bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        throw std::runtime_error("cannot reach the server");
    for (size_t sent = 0; sent < request.size();) {
        const ssize_t n = send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            break;
        sent += static_cast<size_t>(n);
    }
    shutdown(fd, SHUT_WR);
    char buffer[4096];
    while (recv(fd, buffer, sizeof buffer, 0) > 0) {
    }
    close(fd);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TFuzzServer* server = new TFuzzServer; // lives for the process: its threads serve
    Exchange(server->port, std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
