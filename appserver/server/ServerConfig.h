// TServerConfig: the settings of `vantrel serve`, from the [Server] section of "VantrelS.ini".
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

// Where the server listens. Host is an IPv4 or IPv6 address as written, without brackets.
struct TListenAddress {
    std::string Host = "127.0.0.1";
    int Port = 8470;
};

struct TServerConfig {
    std::string TokenHash;                // [Server] TokenHash, as `vantrel token` prints it
    std::vector<std::string> LibraryDirs; // [Server] Libraries, else the default places
    int Workers = 1;                      // [Server] Workers, else the number of cores
    TListenAddress Listen;                // [Server] Listen, else 127.0.0.1:8470
    std::chrono::seconds RunTimeout{0};   // [Server] RunTimeout; 0: no limit
    std::chrono::seconds LostAfter{60};   // [Server] LostAfter
    int QueueLimit = 1000;                // [Server] QueueLimit
    std::string LogDirectory;       // [BATCH Setting] BATCHPath, UTF-8: where jobs write log pages
    std::vector<std::string> Hosts; // [Server] Hosts: further names of the server, by commas
    std::string PublicOrigin;       // [Server] PublicOrigin: "https://name" behind a proxy
    std::string TlsCertificate;     // [Server] TLSCertificate: a PEM file; with TLSKey, HTTPS
    std::string TlsKey;             // [Server] TLSKey: the certificate's private key, PEM
    std::chrono::seconds FiringGrace{60}; // [Server] FiringGrace: how late a firing is still made
    bool ScheduleSeconds = false; // [Server] ScheduleSeconds=1: cron expressions take seconds
};

// "ADDRESS:PORT" ("[::1]:8470" for IPv6); nullopt when it is not of that form.
std::optional<TListenAddress> ParseListenAddress(const std::string& text);
// True for 127.0.0.0/8 and ::1.
bool IsLoopbackAddress(const std::string& host);

// Reads the section of the configuration file. A missing or malformed setting raises
// std::runtime_error with a message for the operator. defaultLibraryDirs are used when the
// section names no Libraries.
TServerConfig ReadServerConfig(const std::string& iniFileName,
                               const std::vector<std::string>& defaultLibraryDirs);
