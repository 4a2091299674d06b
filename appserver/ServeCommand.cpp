// vantrel serve: the batch server, which takes runs over HTTP and runs them from a queue.
#include "appserver/ServeCommand.h"

#include "appserver/ExitCodes.h"
#include "appserver/server/ConsoleSetup.h"
#include "appserver/server/HttpServer.h"
#include "appserver/server/RunQueue.h"
#include "appserver/server/RunStorePaths.h"
#include "appserver/server/Scheduler.h"
#include "lib/VantrelINI.h"
#include "platform/os/Files.h"

#include <csignal>
#include <filesystem>
#include <iostream>
#include <optional>
#include <pthread.h>
#include <unistd.h>

namespace {

struct TServeOptions {
    std::string Listen;
    int Workers = 0;
};

// Where libraries are looked for when [Server] names no directory: beside the executable, then
// where this build tree puts the planning library.
std::vector<std::string> DefaultLibraryDirs(const std::string& vantrelPath) {
    return {std::filesystem::path(vantrelPath).parent_path().string(),
            std::filesystem::path(VANTREL_BUILT_PLANNING_LIBRARY).parent_path().string()};
}

TServerConfig ReadConfig(const TServeOptions& options, const std::string& vantrelPath) {
    TVantrelIniS installation;
    if (!installation.ErrorCode.empty())
        throw std::runtime_error("cannot read the server configuration (" +
                                 AnsiToUtf8(installation.ErrorCode) +
                                 "); is VANTREL_REGISTRY set?");
    TServerConfig config =
        ReadServerConfig(installation.IniFileName, DefaultLibraryDirs(vantrelPath));
    if (!options.Listen.empty()) {
        std::optional<TListenAddress> address = ParseListenAddress(options.Listen);
        if (!address)
            throw std::runtime_error("--listen " + options.Listen + " is not ADDRESS:PORT");
        config.Listen = *address;
    } else if (!IsLoopbackAddress(config.Listen.Host)) {
        throw std::runtime_error("refusing to listen on " + config.Listen.Host +
                                 " from the configuration: name an address other than loopback "
                                 "with --listen");
    }
    if (options.Workers > 0)
        config.Workers = options.Workers;
    return config;
}

// The name the runs of this server carry: the same after a restart on the same machine and
// port, different for every server sharing a queue.
std::string ServerName(int port) {
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    return std::string(host) + ":" + std::to_string(port);
}

// The certificate and key of HTTPS, read once at the start; nullopt for plain HTTP.
std::optional<TTlsCredentials> ReadTlsCredentials(const TServerConfig& config) {
    if (config.TlsCertificate.empty())
        return std::nullopt;
    auto read = [](const std::string& path, const char* key) {
        try {
            return ReadFileBytes(path);
        } catch (const std::exception& e) {
            throw std::runtime_error(std::string("[Server] ") + key + "=" + path +
                                     " cannot be read: " + e.what());
        }
    };
    return TTlsCredentials{read(config.TlsCertificate, "TLSCertificate"),
                           read(config.TlsKey, "TLSKey")};
}

// The scheduler of the configuration: a tick a second, a fifth of one with seconds fields.
TSchedulerSettings SchedulerSettings(const TServerConfig& config) {
    using std::chrono::milliseconds;
    return {config.ScheduleSeconds ? milliseconds(200) : milliseconds(1000), config.FiringGrace,
            config.ScheduleSeconds, config.QueueLimit};
}

// The server runs until SIGINT or SIGTERM, which every thread leaves blocked for this one.
void WaitForStopSignal(const sigset_t& signals) {
    int signal = 0;
    sigwait(&signals, &signal);
}

int Serve(const TServeOptions& options) {
    const std::string vantrelPath = std::filesystem::read_symlink("/proc/self/exe").string();
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    // Setting a handler of a valid signal cannot fail.
    (void)std::signal(SIGPIPE, SIG_IGN);
    try {
        const TServerConfig config = ReadConfig(options, vantrelPath);
        TTokenCheck tokens(config.TokenHash);
        const std::optional<TTlsCredentials> tls = ReadTlsCredentials(config);
        // The port first: a server that cannot listen takes no run from a shared queue.
        THttpDaemon daemon(config.Listen.Host, config.Listen.Port);
        const int port = daemon.Port();
        TRunRepository repository(OpenRunDatabase(), ServerName(port));
        repository.EnsureTable();
        // The outcomes an earlier start could not store go in before its other runs are failed.
        const std::string store = RunStoreDirectory();
        TRunJournal journal(RunJournalPath(store, repository.ServerName()), repository);
        if (int stored =
                journal.StorePending() + StoreLeftJournals(store, journal.Path(), repository))
            std::cout << "vantrel serve: " << stored << " outcome(s) of an earlier start stored "
                      << "from the journals in " << store << std::endl;
        if (int left = repository.FailRunsLeftRunning())
            std::cout << "vantrel serve: " << left << " run(s) left running by an earlier start "
                      << "failed: " << kServerLostReason << std::endl;
        const TRunLogStore logStore(RunLogStoreDirectory(store), config.LogDirectory);
        TRunQueue queue(repository, config, vantrelPath, journal, logStore);
        TScheduleStore schedules(repository);
        schedules.EnsureTables();
        TScheduler scheduler(repository, schedules, SchedulerSettings(config),
                             [&queue] { queue.Wake(); });
        TServerServices services{config, repository, queue, tokens, schedules, scheduler};
        std::unique_ptr<TConsole> console = MakeConsole(services);
        services.Console = console.get();
        THttpRoutes routes;
        RegisterRoutes(routes, services);
        daemon.Start(RouteRequests(routes, TServerHosts(config, port)), tls ? &*tls : nullptr);
        queue.Start();
        scheduler.Start();
        std::cout << "vantrel serve: listening on " << config.Listen.Host << ":" << port
                  << (tls ? " (HTTPS)" : "") << " with " << config.Workers << " worker(s)"
                  << std::endl;
        WaitForStopSignal(signals);
        daemon.Stop();
        scheduler.Stop();
        queue.Stop();
        return kExitSuccess;
    } catch (const std::exception& e) {
        std::cerr << "vantrel serve: " << e.what() << std::endl;
        return kExitUsage;
    }
}

} // namespace

void AddServeCommand(CLI::App& app, int& exitCode) {
    CLI::App* serve = app.add_subcommand("serve", "Serve batch runs over HTTP from a queue");
    auto options = std::make_shared<TServeOptions>();
    serve->add_option("--listen", options->Listen,
                      "ADDRESS:PORT to listen on (default 127.0.0.1:8470; port 0 picks one)");
    serve->add_option("--workers", options->Workers, "Runs at once (default: number of cores)")
        ->check(CLI::Range(1, 4096));
    serve->callback([options, &exitCode] { exitCode = Serve(*options); });
}
