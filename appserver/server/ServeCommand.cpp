// vantrel serve: the batch server, which takes runs over HTTP and runs them from a queue.
#include "appserver/server/ServeCommand.h"

#include "appserver/ExitCodes.h"
#include "appserver/server/ConsoleSetup.h"
#include "appserver/server/HttpServer.h"
#include "appserver/server/RunQueue.h"
#include "appserver/server/RunStorePaths.h"
#include "lib/VantrelINI.h"

#include <csignal>
#include <filesystem>
#include <iostream>
#include <optional>
#include <pthread.h>
#include <thread>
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

// Stops the HTTP server on SIGINT or SIGTERM, which every thread leaves blocked for this one.
std::thread StopOnSignal(httplib::Server& server, const sigset_t& signals) {
    return std::thread([&server, signals] {
        int signal = 0;
        sigwait(&signals, &signal);
        server.stop();
    });
}

int Serve(const TServeOptions& options) {
    const std::string vantrelPath = std::filesystem::read_symlink("/proc/self/exe").string();
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    try {
        const TServerConfig config = ReadConfig(options, vantrelPath);
        TTokenCheck tokens(config.TokenHash);
        // The port first: a server that cannot listen takes no run from a shared queue.
        std::unique_ptr<httplib::Server> server = MakeHttpServer();
        const int port =
            config.Listen.Port == 0
                ? server->bind_to_any_port(config.Listen.Host)
                : (server->bind_to_port(config.Listen.Host, config.Listen.Port) ? config.Listen.Port
                                                                                : -1);
        if (port < 0)
            throw std::runtime_error("cannot listen on " + config.Listen.Host + ":" +
                                     std::to_string(config.Listen.Port));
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
        TServerServices services{config, repository, queue, tokens};
        std::unique_ptr<TConsole> console = MakeConsole(services);
        services.Console = console.get();
        RegisterRoutes(*server, services);
        queue.Start();
        std::thread stopper = StopOnSignal(*server, signals);
        std::cout << "vantrel serve: listening on " << config.Listen.Host << ":" << port << " with "
                  << config.Workers << " worker(s)" << std::endl;
        server->listen_after_bind();
        // Ends the signal thread when the server stopped for another reason.
        // The thread waits for this signal in sigwait: it is woken, not killed.
        // NOLINTNEXTLINE(bugprone-bad-signal-to-kill-thread)
        pthread_kill(stopper.native_handle(), SIGTERM);
        stopper.join();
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
