// TPrivatePostgres: a PostgreSQL server of one test, made the way scripts/pg-server.sh makes the
// shared one (a fresh cluster, loopback, a free port), that the test may stop and start again.
#include "tests/reliability/PrivatePostgres.h"

#include "platform/os/Files.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cstdlib>
#include <filesystem>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The superuser that initdb creates and its password. Server() hands out the same pair, so both
// uses must keep to these constants.
constexpr char kUser[] = "vantrel";
constexpr char kPassword[] = "reliability-test";

// Binding to port 0 makes the kernel pick an unused port, which getsockname then reads back. The
// socket is closed before returning, because the server has to bind that port itself.
std::string FreeLoopbackPort() {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (s < 0 || bind(s, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("no free port on the loopback interface");
    close(s);
    return std::to_string(ntohs(address.sin_port));
}

// Quotes a text for the shell: inside single quotes only the quote itself is special, so it's
// becomes 'it'\''s'. The result may be quoted again, which RunAsOwner and Start rely on for
// commands within commands.
std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

} // namespace

std::string TPrivatePostgres::BinDirectory() {
    if (const char* bin = std::getenv("VANTREL_TEST_PGBIN"); bin != nullptr && *bin != '\0')
        return bin;
    std::vector<std::string> found;
    // With an error code the iterator of a missing directory is simply empty instead of throwing,
    // so the result is "".
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", error))
        if (FileExists(entry.path().string() + "/bin/initdb"))
            found.push_back(entry.path().string() + "/bin");
    // Compares the version directories as numbers: /usr/lib/postgresql/9/bin sorts before
    // /usr/lib/postgresql/10/bin, where a text comparison would put 10 first.
    std::sort(found.begin(), found.end(), [](const std::string& a, const std::string& b) {
        return std::stoi(std::filesystem::path(a).parent_path().filename()) <
               std::stoi(std::filesystem::path(b).parent_path().filename());
    });
    return found.empty() ? "" : found.back();
}

TPrivatePostgres::TPrivatePostgres() : bin_(BinDirectory()), port_(FreeLoopbackPort()) {
    if (bin_.empty())
        throw std::runtime_error("no PostgreSQL server binaries");
    // The server refuses to run as root: the cluster then belongs to the postgres user.
    std::filesystem::permissions(
        dir_.Path(), std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                         std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                         std::filesystem::perms::others_exec);
    WriteFileBytes(dir_ / "pwfile", std::string(kPassword) + "\n");
    ForceDirectories(dir_ / "data");
    ForceDirectories(dir_ / "socket");
    // Comes after the password file and directories are made, so that the recursive chown covers
    // them. The directory itself must change owner too, since initdb.log and server.log are
    // created in it by the postgres user.
    if (geteuid() == 0 &&
        std::system(("chown -R postgres:postgres " + Quoted(dir_.Path())).c_str()) != 0)
        throw std::runtime_error("cannot give the cluster directory to the postgres user");
    RunAsOwner(Quoted(bin_ + "/initdb") + " -D " + Quoted(dir_ / "data") + " -U " + kUser +
               " --pwfile=" + Quoted(dir_ / "pwfile") +
               " --auth=scram-sha-256 -E UTF8 --locale=C.UTF-8 >" + Quoted(dir_ / "initdb.log") +
               " 2>&1");
    Start();
}

TPrivatePostgres::~TPrivatePostgres() {
    if (!running_)
        return;
    try {
        RunAsOwner(Quoted(bin_ + "/pg_ctl") + " -D " + Quoted(dir_ / "data") +
                   " -m immediate -w stop >/dev/null 2>&1");
    } catch (const std::exception&) {
        // The cluster goes with its directory; a server left running has lost its files.
    }
}

// As root the whole command is quoted once more and given to a shell of the postgres user, so its
// redirections also open their files as that user. A nonzero exit status raises.
void TPrivatePostgres::RunAsOwner(const std::string& command) const {
    std::string line = geteuid() == 0 ? "runuser -u postgres -- sh -c " + Quoted(command) : command;
    if (std::system(line.c_str()) != 0)
        throw std::runtime_error("failed: " + command);
}

TPostgresServer TPrivatePostgres::Server() const {
    return {"127.0.0.1", port_, kUser, kPassword};
}

// Waits up to 60 seconds for the server to accept connections, so callers may connect on return.
// Every start uses port_, which keeps an earlier Server() result valid after a restart. With fsync
// off, committed data still survives Stop().
void TPrivatePostgres::Start() {
    RunAsOwner(Quoted(bin_ + "/pg_ctl") + " -D " + Quoted(dir_ / "data") + " -l " +
               Quoted(dir_ / "server.log") + " -w -t 60 -o " +
               Quoted("-c listen_addresses=127.0.0.1 -p " + port_ + " -k " + (dir_ / "socket") +
                      " -c fsync=off") +
               " start >/dev/null");
    running_ = true;
}

void TPrivatePostgres::Stop() {
    RunAsOwner(Quoted(bin_ + "/pg_ctl") + " -D " + Quoted(dir_ / "data") +
               " -m fast -w -t 60 stop >/dev/null");
    // Reached only when pg_ctl succeeded; after a failed stop the destructor still tries its
    // immediate shutdown.
    running_ = false;
}
