// THttpDaemon: the batch server's sockets, HTTP and TLS, event-driven, in front of its routes.
#pragma once

#include "appserver/http/HttpRequest.h"
#include "appserver/http/HttpResponse.h"

#include <functional>
#include <memory>
#include <string>

// The PEM texts of a certificate (with its chain) and its private key.
struct TTlsCredentials {
    std::string CertificatePem;
    std::string KeyPem;
};

// Sockets are served by a few event-driven threads, where a slow or idle peer costs a timer,
// not a thread; every complete request is handed to a bounded pool of handler threads, its
// connection parked until the answer is ready. What no handler sees is bounded here: bodies
// of 1 MiB at most however they arrive (413; no byte past the limit is kept, and a body past
// 8 MiB is not read on), no Content-Encoding (415), headers within 10 s, a body within 30 s,
// idle connections closed after 10 s, at most 100 requests on one connection, 32 connections
// from one address and 1000 in all.
class THttpDaemon {
public:
    using THandler = std::function<void(THttpRequest& request, THttpResponse& response)>;

    // Listens on the address (port 0: one the system picks), without sharing the port with
    // anybody; raises std::runtime_error naming the address when it cannot.
    THttpDaemon(const std::string& host, int port);
    ~THttpDaemon();
    THttpDaemon(const THttpDaemon&) = delete;
    THttpDaemon& operator=(const THttpDaemon&) = delete;

    int Port() const;
    // Starts serving; with credentials, over TLS only. Raises std::runtime_error when the
    // server cannot start (for TLS: unusable credentials).
    void Start(THandler handler, const TTlsCredentials* tls = nullptr);
    // Ends every stream, lets running handlers finish and closes every connection.
    void Stop();

    class TImpl;

private:
    std::unique_ptr<TImpl> impl_;
};

inline constexpr size_t kMaxRequestBody = 1 << 20;
