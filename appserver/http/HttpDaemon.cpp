// THttpDaemon: the batch server's sockets, HTTP and TLS, event-driven, in front of its routes.
#include "appserver/http/HttpDaemon.h"

#include "appserver/http/HandlerPool.h"
#include "platform/rtl/SysErrorMessage.h"

#include <microhttpd.h>

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <netinet/in.h>
#include <set>
#include <stdexcept>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using TClock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr unsigned kConnectionLimit = 1000;
constexpr unsigned kConnectionsPerAddress = 32;
constexpr unsigned kIdleSeconds = 60; // the library's own inactivity limit, behind ours
constexpr auto kHeaderTime = 10s;     // from the connection's start or its previous answer
constexpr auto kBodyTime = 30s;       // from the end of the headers
constexpr int kRequestsPerConnection = 100;
// With more than one such thread, callbacks for different connections can run at the same time, so
// what they share is guarded by TImpl's mutex_.
constexpr int kIoThreads = 2;
constexpr int kHandlerThreads = 16;
constexpr size_t kHandlerQueue = 512;
constexpr auto kSweepInterval = 500ms;
constexpr size_t kStreamBlock = 16 * 1024;
constexpr size_t kDrainLimit = 8 * kMaxRequestBody;

// One client connection: its socket and the time by which its peer must have sent what it
// owes (TClock::time_point::max() while it owes nothing).
struct TPeer {
    int Socket = -1;
    TClock::time_point Deadline;
    int Requests = 0;
};

// One request, from its headers to its answer.
struct TExchange {
    // Reading moves to Handling in Dispatch and to Answered when the handler is done. Refuse and
    // an oversized body go from Reading straight to Answered, so the handler never sees those
    // requests.
    enum class TStage { Reading, Handling, Answered };
    MHD_Connection* Connection = nullptr;
    TPeer* Peer = nullptr;
    TStage Stage = TStage::Reading;
    bool LastOnConnection = false;
    size_t Received = 0; // bytes of the body, kept or not
    THttpRequest Request;
    THttpResponse Response;
};

// What the reader of a streamed answer holds.
struct TStreamSource {
    std::shared_ptr<THttpStream> Stream;
    MHD_Connection* Connection = nullptr;
    // The part of the last block that did not fit the library's buffer; ReadStream hands it out
    // before it takes another block.
    std::string Pending;
    class THttpDaemon::TImpl* Owner = nullptr;
};

// A null address or a family other than IPv4 and IPv6 gives an empty string.
std::string AddressText(const sockaddr* address) {
    char text[INET6_ADDRSTRLEN] = {};
    if (address == nullptr)
        return "";
    if (address->sa_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text,
                  sizeof text);
    else if (address->sa_family == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr, text,
                  sizeof text);
    return text;
}

MHD_Result AddHeader(void* map, MHD_ValueKind, const char* key, const char* value) {
    static_cast<THttpRequest*>(map)->Headers.emplace(key, value == nullptr ? "" : value);
    return MHD_YES;
}

// Repeated names stay as separate entries in the order they arrive. A name without a value, as in
// "?a", is stored with an empty one.
MHD_Result AddQueryValue(void* request, MHD_ValueKind, const char* key, const char* value) {
    static_cast<THttpRequest*>(request)->Query.emplace_back(key, value == nullptr ? "" : value);
    return MHD_YES;
}

// A socket that listens on the address alone: SO_REUSEADDR lets a restarted server reuse the
// port of its predecessor's closed connections, and without SO_REUSEPORT a second server on
// the same address fails here.
int ListenSocket(const std::string& host, int port) {
    sockaddr_storage address{};
    socklen_t length = 0;
    auto* v4 = reinterpret_cast<sockaddr_in*>(&address);
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&address);
    if (inet_pton(AF_INET, host.c_str(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        v4->sin_port = htons(static_cast<uint16_t>(port));
        length = sizeof *v4;
    } else if (inet_pton(AF_INET6, host.c_str(), &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(static_cast<uint16_t>(port));
        length = sizeof *v6;
    } else {
        throw std::runtime_error("cannot listen on " + host + ": not an IP address");
    }
    const int fd = socket(address.ss_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    const int on = 1;
    if (fd < 0 || setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
        bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        listen(fd, SOMAXCONN) != 0) {
        // The error is saved first because close may overwrite errno.
        const int error = errno;
        if (fd >= 0)
            close(fd);
        // An IPv6 address is bracketed to keep its colons apart from the port's: "::1" with port
        // 8080 is shown as "[::1]:8080".
        const std::string shown = host.find(':') != std::string::npos ? "[" + host + "]" : host;
        throw std::runtime_error("cannot listen on " + shown + ":" + std::to_string(port) + ": " +
                                 SysErrorMessage(error));
    }
    return fd;
}

} // namespace

// A request travels between two kinds of threads. The library's threads call OnRequest, which
// collects the headers and body in a TExchange; Dispatch then suspends the connection and gives
// the exchange to the pool. Handle runs the route there and resumes the connection, after which
// the library calls OnRequest again and Answer queues the response. At any moment one side owns
// the exchange, so its fields need no lock.
class THttpDaemon::TImpl {
public:
    TImpl(const std::string& host, int port) : socket_(ListenSocket(host, port)) {}
    ~TImpl() {
        Stop();
        if (socket_ >= 0)
            close(socket_);
    }

    // Asks the socket itself, so a daemon created with port 0 reports the port the system chose.
    // The socket listens from construction on, so this works before Start.
    int Port() const {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
        return address.ss_family == AF_INET6
                   ? ntohs(reinterpret_cast<sockaddr_in6*>(&address)->sin6_port)
                   : ntohs(reinterpret_cast<sockaddr_in*>(&address)->sin_port);
    }

    void Start(THandler handler, const TTlsCredentials* tls);
    void Stop();

private:
    static MHD_Result OnRequest(void* self, MHD_Connection* connection, const char* url,
                                const char* method, const char* version, const char* data,
                                size_t* size, void** context);
    static void OnCompleted(void* self, MHD_Connection* connection, void** context,
                            MHD_RequestTerminationCode code);
    static void OnConnection(void* self, MHD_Connection* connection, void** socketContext,
                             MHD_ConnectionNotificationCode code);
    static ssize_t ReadStream(void* source, uint64_t position, char* buffer, size_t max);
    static void FreeStream(void* source);

    TExchange* Begin(MHD_Connection* connection, const char* url, const char* method);
    MHD_Result Receive(TExchange& exchange, const char* data, size_t* size);
    MHD_Result Dispatch(TExchange& exchange);
    MHD_Result Answer(TExchange& exchange);
    MHD_Result Refuse(TExchange& exchange, int status, const std::string& message);
    void Handle(TExchange& exchange);
    void SetDeadline(TPeer* peer, TClock::time_point deadline);
    void Sweep();

    const int socket_;
    THandler handler_;
    bool secure_ = false;
    MHD_Daemon* daemon_ = nullptr;
    std::unique_ptr<THandlerPool> pool_;
    std::thread sweeper_;

    // Guards the peers, the streams and stopping_: a request is handed to the pool, or a
    // stream starts, only while the daemon is not stopping.
    std::mutex mutex_;
    std::condition_variable stopped_;
    bool stopping_ = false;
    std::set<TPeer*> peers_;
    std::set<TStreamSource*> streams_;
};

void THttpDaemon::TImpl::Start(THandler handler, const TTlsCredentials* tls) {
    handler_ = std::move(handler);
    // The pool must exist before the daemon starts, because a request may reach Dispatch before
    // MHD_start_daemon has returned.
    pool_ = std::make_unique<THandlerPool>(kHandlerThreads, kHandlerQueue);
    secure_ = tls != nullptr;
    unsigned flags = MHD_USE_EPOLL_INTERNAL_THREAD | MHD_ALLOW_SUSPEND_RESUME;
    if (secure_)
        flags |= MHD_USE_TLS;
    const char* certificate = secure_ ? tls->CertificatePem.c_str() : nullptr;
    const char* key = secure_ ? tls->KeyPem.c_str() : nullptr;
    // The library reads the options up to the first MHD_OPTION_END. Without TLS that marker stands
    // where the certificate option would be, so the null certificate and key behind it are never
    // looked at.
    daemon_ = MHD_start_daemon(
        flags, 0, nullptr, nullptr, &TImpl::OnRequest, this, MHD_OPTION_LISTEN_SOCKET, socket_,
        MHD_OPTION_THREAD_POOL_SIZE, static_cast<unsigned>(kIoThreads), MHD_OPTION_CONNECTION_LIMIT,
        kConnectionLimit, MHD_OPTION_PER_IP_CONNECTION_LIMIT, kConnectionsPerAddress,
        MHD_OPTION_CONNECTION_TIMEOUT, kIdleSeconds, MHD_OPTION_NOTIFY_COMPLETED,
        &TImpl::OnCompleted, this, MHD_OPTION_NOTIFY_CONNECTION, &TImpl::OnConnection, this,
        secure_ ? MHD_OPTION_HTTPS_MEM_CERT : MHD_OPTION_END, certificate, MHD_OPTION_HTTPS_MEM_KEY,
        key, MHD_OPTION_END);
    // After a failed start daemon_ stays null and the sweeper has not been started, so Stop
    // returns at once and has no thread to join.
    if (daemon_ == nullptr)
        throw std::runtime_error(secure_ ? "cannot serve HTTPS: the TLS certificate or key "
                                           "cannot be used"
                                         : "cannot start the HTTP server");
    sweeper_ = std::thread([this] { Sweep(); });
}

// The order matters: stopping_ first bars new work, then the streams end, the sweeper is joined,
// the pool finishes its queue, and the library stops last, when no handler still needs a
// connection. A second call finds daemon_ null and does nothing.
void THttpDaemon::TImpl::Stop() {
    if (daemon_ == nullptr)
        return;
    // The shared pointers are copied because FreeStream may delete a source as soon as the lock is
    // released; the copies keep the streams alive for End.
    std::vector<std::shared_ptr<THttpStream>> streams;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        for (TStreamSource* source : streams_)
            streams.push_back(source->Stream);
    }
    // Outside the lock: ending a stream resumes its connection, which takes the library's own
    // locks, under which the library calls OnConnection.
    for (const std::shared_ptr<THttpStream>& stream : streams)
        stream->End();
    stopped_.notify_all();
    sweeper_.join();
    pool_.reset(); // every handler has answered and resumed its connection
    MHD_stop_daemon(daemon_);
    daemon_ = nullptr;
}

MHD_Result THttpDaemon::TImpl::OnRequest(void* self, MHD_Connection* connection, const char* url,
                                         const char* method, const char*, const char* data,
                                         size_t* size, void** context) {
    auto* impl = static_cast<TImpl*>(self);
    // The library calls this several times per request: first with the headers alone, then once or
    // more for each piece of the body, and with a size of 0 when the body is complete. The
    // exchange kept in *context links these calls.
    if (*context == nullptr) {
        TExchange* exchange = impl->Begin(connection, url, method);
        *context = exchange;
        const std::string encoding = exchange->Request.Header("Content-Encoding");
        if (!encoding.empty() && encoding != "identity")
            return impl->Refuse(*exchange, 415, "the request body must not be encoded");
        const std::string length = exchange->Request.Header("Content-Length");
        const bool digits =
            !length.empty() && length.find_first_not_of("0123456789") == std::string::npos;
        // Counting digits first keeps std::stoul from overflowing on a very long number: nine
        // digits are refused unconverted. A declared length above the body limit but within
        // kDrainLimit passes here, and Receive turns it into a 413 once the body has been read.
        if (digits && (length.size() > 8 || std::stoul(length) > kDrainLimit))
            return impl->Refuse(*exchange, 413, "the request body exceeds 1 MiB");
        return MHD_YES;
    }
    auto& exchange = *static_cast<TExchange*>(*context);
    if (*size != 0)
        return impl->Receive(exchange, data, size);
    // With the body complete, a request still in Reading goes to the handler. One already
    // Answered, either by Receive's 413 or because its connection was resumed, goes on to Answer.
    if (exchange.Stage == TExchange::TStage::Reading)
        return impl->Dispatch(exchange);
    return impl->Answer(exchange);
}

TExchange* THttpDaemon::TImpl::Begin(MHD_Connection* connection, const char* url,
                                     const char* method) {
    // The exchange belongs to the request and is deleted in OnCompleted.
    auto* exchange = new TExchange;
    exchange->Connection = connection;
    // This is the TPeer that OnConnection stored for the connection; it outlives the single
    // request, so its count runs over all of them.
    exchange->Peer = static_cast<TPeer*>(
        MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT)->socket_context);
    // The count rises before the comparison, so the 100th request is the last: its answer carries
    // "Connection: close".
    exchange->LastOnConnection = ++exchange->Peer->Requests >= kRequestsPerConnection;
    SetDeadline(exchange->Peer, TClock::now() + kBodyTime);
    THttpRequest& request = exchange->Request;
    request.Method = method;
    request.Path = url;
    request.Secure = secure_;
    request.ClientAddress = AddressText(
        MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS)->client_addr);
    MHD_get_connection_values(connection, MHD_HEADER_KIND, &AddHeader, &request);
    MHD_get_connection_values(connection, MHD_GET_ARGUMENT_KIND, &AddQueryValue, &request);
    return exchange;
}

// Once a body passes the limit, the 413 is decided and nothing more is kept. The library can
// send an answer only before the body or after it, and a client that is still sending when
// the connection closes loses the answer; so up to kDrainLimit the rest is read and dropped
// and the 413 follows the body, and beyond that the connection is closed at once.
MHD_Result THttpDaemon::TImpl::Receive(TExchange& exchange, const char* data, size_t* size) {
    exchange.Received += *size;
    // MHD_NO makes the library close the connection without an answer.
    if (exchange.Received > kDrainLimit)
        return MHD_NO;
    // The stage test makes this happen once. Later pieces find Answered, so they are counted and
    // dropped while the answer stays as set.
    if (exchange.Stage == TExchange::TStage::Reading && exchange.Received > kMaxRequestBody) {
        exchange.Request.Body = std::string();
        exchange.Response.SetError(413, "the request body exceeds 1 MiB");
        exchange.LastOnConnection = true;
        exchange.Stage = TExchange::TStage::Answered;
    }
    // Setting the size to 0 below tells the library that the whole piece was consumed, whether it
    // was kept or dropped.
    if (exchange.Stage == TExchange::TStage::Reading)
        exchange.Request.Body.append(data, *size);
    *size = 0;
    return MHD_YES;
}

MHD_Result THttpDaemon::TImpl::Dispatch(TExchange& exchange) {
    // The client has sent all it owes, so Sweep must not cut the connection however long the
    // handler takes.
    SetDeadline(exchange.Peer, TClock::time_point::max());
    exchange.Stage = TExchange::TStage::Handling;
    // The suspension must come before Post: a pool thread could otherwise finish and resume a
    // connection that is not yet suspended.
    MHD_suspend_connection(exchange.Connection);
    bool posted = false;
    {
        // Stop sets stopping_ under this lock before it destroys the pool, so testing the flag
        // first keeps pool_ from being used after its reset.
        std::lock_guard lock(mutex_);
        posted = !stopping_ && pool_->Post([this, &exchange] { Handle(exchange); });
    }
    // Only a refused exchange may be touched here; a posted one already belongs to a pool thread.
    // Resuming makes the library call OnRequest again, which sends the 503.
    if (!posted) {
        exchange.Response.SetError(503, "the server is busy; try again");
        exchange.Response.SetHeader("Retry-After", "1");
        exchange.Stage = TExchange::TStage::Answered;
        MHD_resume_connection(exchange.Connection);
    }
    return MHD_YES;
}

void THttpDaemon::TImpl::Handle(TExchange& exchange) {
    try {
        handler_(exchange.Request, exchange.Response);
    } catch (const std::exception& e) {
        // A fresh response drops whatever headers, body or stream the handler had set before it
        // threw, so none of it mixes with the error.
        exchange.Response = THttpResponse();
        exchange.Response.SetError(500, std::string("the request failed: ") + e.what());
    }
    // The stage is set before the resume because OnRequest reads it as soon as the connection runs
    // again. After the resume the exchange may already be deleted, so nothing may use it.
    exchange.Stage = TExchange::TStage::Answered;
    MHD_resume_connection(exchange.Connection);
}

// Called while only the headers have been read, so the connection is closed after the answer
// instead of being kept for another request.
MHD_Result THttpDaemon::TImpl::Refuse(TExchange& exchange, int status, const std::string& message) {
    exchange.Response.SetError(status, message);
    exchange.Stage = TExchange::TStage::Answered;
    exchange.LastOnConnection = true;
    return Answer(exchange);
}

MHD_Result THttpDaemon::TImpl::Answer(TExchange& exchange) {
    THttpResponse& answer = exchange.Response;
    MHD_Response* response = nullptr;
    if (answer.Stream) {
        auto* source = new TStreamSource{answer.Stream, exchange.Connection, "", this};
        {
            std::lock_guard lock(mutex_);
            streams_.insert(source);
            // Stop may have copied the list of streams before this one joined it; it would then
            // never be ended there, so it is ended here.
            if (stopping_)
                source->Stream->End();
        }
        response = MHD_create_response_from_callback(
            MHD_SIZE_UNKNOWN, kStreamBlock, &TImpl::ReadStream, source, &TImpl::FreeStream);
    } else {
        // The library takes its own copy, so the response does not depend on how long the exchange
        // lives.
        response = MHD_create_response_from_buffer(answer.Body.size(), answer.Body.data(),
                                                   MHD_RESPMEM_MUST_COPY);
    }
    if (response == nullptr)
        return MHD_NO;
    for (const auto& [name, value] : answer.Headers)
        MHD_add_response_header(response, name.c_str(), value.c_str());
    if (exchange.LastOnConnection)
        MHD_add_response_header(response, MHD_HTTP_HEADER_CONNECTION, "close");
    const MHD_Result queued =
        MHD_queue_response(exchange.Connection, static_cast<unsigned>(answer.Status), response);
    // This gives up only our own reference; a queued response holds another until it has been
    // sent. When the last one goes, the library calls FreeStream for a streamed answer.
    MHD_destroy_response(response);
    return queued;
}

// Take receives the means to suspend and resume the connection, so waiting for data need not block
// a library thread. Only a missing value ends the stream; an empty block just gives a count of 0.
ssize_t THttpDaemon::TImpl::ReadStream(void* cls, uint64_t, char* buffer, size_t max) {
    auto* source = static_cast<TStreamSource*>(cls);
    if (source->Pending.empty()) {
        MHD_Connection* connection = source->Connection;
        std::optional<std::string> next =
            source->Stream->Take([connection] { MHD_suspend_connection(connection); },
                                 [connection] { MHD_resume_connection(connection); });
        if (!next)
            return MHD_CONTENT_READER_END_OF_STREAM;
        source->Pending = std::move(*next);
    }
    // A block larger than the buffer is spread over several calls: 40,000 bytes with a max of
    // 16,384 go out as 16,384, 16,384 and 7,232.
    const size_t count = std::min(max, source->Pending.size());
    source->Pending.copy(buffer, count);
    source->Pending.erase(0, count);
    return static_cast<ssize_t>(count);
}

void THttpDaemon::TImpl::FreeStream(void* cls) {
    auto* source = static_cast<TStreamSource*>(cls);
    source->Stream->Abandon(); // the answer is over: the producer stops writing
    {
        // The source leaves the set under the lock before it is deleted, so Stop never walks over
        // a dead pointer.
        std::lock_guard lock(source->Owner->mutex_);
        source->Owner->streams_.erase(source);
    }
    delete source;
}

void THttpDaemon::TImpl::OnCompleted(void* self, MHD_Connection*, void** context,
                                     MHD_RequestTerminationCode) {
    auto* exchange = static_cast<TExchange*>(*context);
    // No exchange exists when OnRequest was never called for this request.
    if (exchange == nullptr)
        return;
    // From here the client has kHeaderTime to send the headers of its next request, whereupon
    // Begin sets the deadline for the body.
    static_cast<TImpl*>(self)->SetDeadline(exchange->Peer, TClock::now() + kHeaderTime);
    delete exchange;
    *context = nullptr;
}

void THttpDaemon::TImpl::OnConnection(void* self, MHD_Connection* connection, void** socketContext,
                                      MHD_ConnectionNotificationCode code) {
    auto* impl = static_cast<TImpl*>(self);
    std::lock_guard lock(impl->mutex_);
    if (code == MHD_CONNECTION_NOTIFY_STARTED) {
        auto* peer = new TPeer;
        peer->Socket =
            MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD)->connect_fd;
        peer->Deadline = TClock::now() + kHeaderTime;
        impl->peers_.insert(peer);
        *socketContext = peer;
        return;
    }
    // Removal and deletion share the lock with Sweep, which therefore sees only live peers.
    // SetDeadline takes the same lock, so it must not be called from here.
    auto* peer = static_cast<TPeer*>(*socketContext);
    impl->peers_.erase(peer);
    delete peer;
    *socketContext = nullptr;
}

void THttpDaemon::TImpl::SetDeadline(TPeer* peer, TClock::time_point deadline) {
    std::lock_guard lock(mutex_);
    peer->Deadline = deadline;
}

// Ends the connections whose peer is late with its headers or its body. Shutting the socket
// down makes the library see the end of the connection and close it on its own thread; the
// peer is still registered, so its socket is still open.
void THttpDaemon::TImpl::Sweep() {
    std::unique_lock lock(mutex_);
    // The wait releases the lock, so callbacks proceed between rounds, and it ends early when Stop
    // notifies. With a round every 500 ms, a peer is cut up to about half a second after its
    // deadline.
    while (!stopped_.wait_for(lock, kSweepInterval, [this] { return stopping_; })) {
        const TClock::time_point now = TClock::now();
        for (TPeer* peer : peers_)
            if (peer->Deadline < now) {
                shutdown(peer->Socket, SHUT_RDWR);
                // Clearing the deadline keeps later rounds from shutting down the same socket
                // again while the library closes the connection.
                peer->Deadline = TClock::time_point::max();
            }
    }
}

THttpDaemon::THttpDaemon(const std::string& host, int port)
    : impl_(std::make_unique<TImpl>(host, port)) {}

// Destroying impl_ runs TImpl's destructor, which stops a daemon that is still running.
THttpDaemon::~THttpDaemon() = default;

int THttpDaemon::Port() const {
    return impl_->Port();
}

void THttpDaemon::Start(THandler handler, const TTlsCredentials* tls) {
    impl_->Start(std::move(handler), tls);
}

void THttpDaemon::Stop() {
    impl_->Stop();
}
