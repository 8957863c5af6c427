#include "support/LoopbackServer.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <regex>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace vocafen::test {

namespace {

// How long a connection may stay silent before the server gives up on it.
constexpr int connectionTimeoutSeconds = 5;

// Compares byte by byte through tolower on unsigned char values, so in the default C locale only
// ASCII letters fold; strings of different length never match.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Strips spaces and tabs at both ends; a value made only of blanks becomes empty.
std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// Request line and header lines of the request head at the start of `raw`.
RecordedRequest parseHead(std::string_view raw) {
    RecordedRequest request;
    // Without a blank line the whole of raw is taken as the head, so a head not yet fully received
    // still yields the lines seen so far.
    std::size_t end = raw.find("\r\n\r\n");
    std::string_view head = raw.substr(0, end == std::string_view::npos ? raw.size() : end);
    bool first = true;
    while (!head.empty()) {
        std::size_t lineEnd = head.find("\r\n");
        std::string_view line = head.substr(0, lineEnd);
        // Drops the line and its CRLF; a last line without CRLF consumes the rest.
        head.remove_prefix(lineEnd == std::string_view::npos ? head.size() : lineEnd + 2);
        if (first) {
            first = false;
            // For "GET /a?b=1 HTTP/1.1" the method is "GET" and the target is "/a?b=1", the text
            // between the first and the last space; a line with no space gives only a method.
            std::size_t space = line.find(' ');
            request.method = std::string(line.substr(0, space));
            if (space != std::string_view::npos) {
                std::string_view rest = line.substr(space + 1);
                request.target = std::string(rest.substr(0, rest.rfind(' ')));
            }
            continue;
        }
        std::size_t colon = line.find(':');
        // Lines without a colon are not headers and are dropped.
        if (colon == std::string_view::npos)
            continue;
        request.headers.emplace_back(std::string(line.substr(0, colon)),
                                     std::string(trimBlanks(line.substr(colon + 1))));
    }
    return request;
}

// Waits up to connectionTimeoutSeconds; both a timeout and a poll error give false.
bool waitFor(int fd, short events) {
    pollfd entry{fd, events, 0};
    return ::poll(&entry, 1, connectionTimeoutSeconds * 1000) > 0;
}

// A connection's byte stream for httplib, plain or TLS, that keeps a copy of
// every byte read so that the header lines can be recorded in their order.
class RecordingStream : public httplib::Stream {
public:
    // With ssl null every read and write goes straight to the socket; otherwise it goes through
    // OpenSSL on that socket.
    RecordingStream(int fd, SSL* ssl) : fd_(fd), ssl_(ssl) {}

    // Bytes already buffered here or already decrypted inside OpenSSL count as readable without
    // polling, because the socket itself may show nothing pending for them.
    bool is_readable() const override {
        return pending_ < buffered_.size() || (ssl_ != nullptr && SSL_pending(ssl_) > 0) ||
               waitFor(fd_, POLLIN);
    }
    bool is_writable() const override { return waitFor(fd_, POLLOUT); }

    // httplib reads request lines a byte at a time: serve those reads from a
    // buffer rather than one system call each.
    ssize_t read(char* ptr, size_t size) override {
        // Refills only once every buffered byte has been handed out, taking up to 16384 bytes in
        // one call; a failed TLS read becomes -1, and end of stream or an error leaves the buffer
        // empty and is returned unchanged.
        if (pending_ == buffered_.size()) {
            buffered_.resize(16384);
            ssize_t count;
            if (ssl_ != nullptr) {
                int n = SSL_read(ssl_, buffered_.data(), static_cast<int>(buffered_.size()));
                count = n > 0 ? n : -1;
            } else {
                count = ::recv(fd_, buffered_.data(), buffered_.size(), 0);
            }
            buffered_.resize(count > 0 ? static_cast<size_t>(count) : 0);
            pending_ = 0;
            if (count <= 0)
                return count;
        }
        size_t count = std::min(size, buffered_.size() - pending_);
        std::copy_n(buffered_.data() + pending_, count, ptr);
        pending_ += count;
        // Records only what httplib actually took, so received() holds the consumed bytes in
        // order.
        received_.append(ptr, count);
        return static_cast<ssize_t>(count);
    }

    ssize_t write(const char* ptr, size_t size) override {
        if (ssl_ != nullptr) {
            // Caps each TLS write at 1 MiB so the size fits the int SSL_write takes, and returns
            // how many bytes were taken; MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE on
            // plain sends.
            int n = SSL_write(ssl_, ptr, static_cast<int>(std::min<size_t>(size, 1 << 20)));
            return n > 0 ? n : -1;
        }
        return ::send(fd_, ptr, size, MSG_NOSIGNAL);
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        address(::getpeername, ip, port);
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        address(::getsockname, ip, port);
    }
    socket_t socket() const override { return fd_; }

    const std::string& received() const { return received_; }

    // Reads exactly `size` bytes (fewer when the peer stops sending).
    std::string readExactly(std::size_t size) {
        // Goes through read(), so these bytes are appended to received_ too; a peer that stops
        // early yields a shorter string.
        std::string bytes(size, '\0');
        std::size_t done = 0;
        while (done < size) {
            ssize_t n = read(bytes.data() + done, size - done);
            if (n <= 0)
                break;
            done += static_cast<std::size_t>(n);
        }
        bytes.resize(done);
        return bytes;
    }

private:
    // Query is getpeername or getsockname; only IPv4 addresses are read, and on failure ip and
    // port keep the caller's values.
    template <typename Query> void address(Query query, std::string& ip, int& port) const {
        sockaddr_in peer{};
        socklen_t length = sizeof peer;
        if (query(fd_, reinterpret_cast<sockaddr*>(&peer), &length) != 0)
            return;
        char text[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, &peer.sin_addr, text, sizeof text);
        ip = text;
        port = ntohs(peer.sin_port);
    }

    int fd_;
    SSL* ssl_;
    std::string buffered_;
    // Index of the next buffered byte not yet handed to httplib.
    size_t pending_ = 0;
    std::string received_; // every byte handed to httplib
};

// Verbs for which serve() leaves the body to httplib; any other verb with a Content-Length has its
// body read in serve().
bool httplibReadsBody(const std::string& method) {
    return method == "POST" || method == "PUT" || method == "PATCH" || method == "DELETE" ||
           method == "PRI";
}

} // namespace

// Scans in received order, so a repeated header yields its first value.
std::optional<std::string> RecordedRequest::header(std::string_view name) const {
    for (const auto& [headerName, value] : headers)
        if (equalsIgnoringCase(headerName, name))
            return value;
    return std::nullopt;
}

// Counts every line with that name, ignoring ASCII case, which exposes duplicates that header()
// hides.
std::size_t RecordedRequest::headerCount(std::string_view name) const {
    return static_cast<std::size_t>(
        std::count_if(headers.begin(), headers.end(),
                      [&](const auto& header) { return equalsIgnoringCase(header.first, name); }));
}

std::vector<std::string> RecordedRequest::headerNames() const {
    std::vector<std::string> names;
    for (const auto& header : headers)
        names.push_back(header.first);
    return names;
}

// httplib's server with our own connection handling: TLS through our own
// context, one request per connection, and the raw request head recorded.
class LoopbackServer::Engine : public httplib::Server {
public:
    // A null tls leaves context_ null, which makes process_and_close_socket serve plain HTTP.
    Engine(LoopbackServer& owner, const TlsFiles* tls) : owner_(owner) {
        if (tls == nullptr)
            return;
        context_ = SSL_CTX_new(TLS_server_method());
        if (context_ == nullptr ||
            SSL_CTX_use_certificate_chain_file(context_, tls->certFile.c_str()) != 1 ||
            SSL_CTX_use_PrivateKey_file(context_, tls->keyFile.c_str(), SSL_FILETYPE_PEM) != 1) {
            // SSL_CTX_free accepts a null context, so this also covers a failed SSL_CTX_new; the
            // destructor does not run for a constructor that throws.
            SSL_CTX_free(context_);
            throw std::runtime_error("loopback server: cannot load the TLS certificate or key");
        }
    }
    ~Engine() override { SSL_CTX_free(context_); }

private:
    bool process_and_close_socket(socket_t sock) override {
        // Kernel timeouts bound blocking recv, send and the TLS handshake, none of which go
        // through the stream's poll-based checks.
        timeval timeout{connectionTimeoutSeconds, 0};
        ::setsockopt(sock, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        ::setsockopt(sock, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);

        bool served = false;
        SSL* ssl = nullptr;
        if (context_ != nullptr) {
            ssl = SSL_new(context_);
            // A failed SSL_new, SSL_set_fd or handshake leaves served false, and ssl is still
            // freed below.
            if (ssl != nullptr && SSL_set_fd(ssl, sock) == 1 && SSL_accept(ssl) == 1)
                served = serve(sock, ssl);
            else
                ERR_clear_error(); // a client that rejects our certificate ends here
        } else {
            served = serve(sock, nullptr);
        }
        // The TLS close is sent before the socket is shut down both ways and closed, which ends
        // the connection after its one request.
        if (ssl != nullptr) {
            SSL_shutdown(ssl);
            SSL_free(ssl);
        }
        ::shutdown(sock, SHUT_RDWR);
        ::close(sock);
        return served;
    }

    bool serve(int sock, SSL* ssl) {
        RecordingStream stream(sock, ssl);
        bool connectionClosed = false;
        // The callback runs on the connection's thread once httplib has parsed the head and before
        // routing, so the record exists before any handler answers.
        bool served = process_request(stream, true, connectionClosed, [&](httplib::Request& req) {
            // received() at this point holds the bytes httplib has consumed, starting with the
            // head, from which the ordered header lines are taken.
            RecordedRequest recorded = parseHead(stream.received());
            recorded.path = req.path;
            // httplib leaves the body of other verbs unread; take it ourselves.
            if (!httplibReadsBody(req.method) && req.has_header("Content-Length")) {
                // For example a GET with Content-Length: 5 has exactly five more bytes read from
                // the stream, or fewer if the client stops.
                req.body = stream.readExactly(std::stoul(req.get_header_value("Content-Length")));
                recorded.body = req.body;
            }
            owner_.record(std::move(recorded));
        });
        // Drops this thread's in-flight entries so that a later connection served by the same
        // thread cannot have recordBody overwrite this record's body.
        std::lock_guard lock(owner_.mutex_);
        std::erase_if(owner_.inFlight_,
                      [](const auto& entry) { return entry.first == std::this_thread::get_id(); });
        return served;
    }

    LoopbackServer& owner_;
    SSL_CTX* context_ = nullptr;
};

// The Engine only keeps the owner's reference here; start() then registers the routes and begins
// serving.
LoopbackServer::LoopbackServer() : engine_(std::make_unique<Engine>(*this, nullptr)) {
    start();
}

LoopbackServer::LoopbackServer(TlsFiles tls)
    : tls_(true), engine_(std::make_unique<Engine>(*this, &tls)) {
    start();
}

void LoopbackServer::start() {
    // Routed requests first store the body httplib read into their record, then go to the tests'
    // handlers.
    auto forward = [this](const httplib::Request& request, httplib::Response& response) {
        recordBody(request);
        dispatch(request, response);
    };
    // Every path of each routed verb goes to forward; choosing among the tests' routes happens in
    // dispatch().
    engine_->Get(".*", forward);
    engine_->Post(".*", forward);
    engine_->Put(".*", forward);
    engine_->Patch(".*", forward);
    engine_->Delete(".*", forward);
    engine_->Options(".*", forward);
    // Verbs that httplib does not route (TRACE, CONNECT) are served before routing.
    engine_->set_pre_routing_handler(
        [this](const httplib::Request& request, httplib::Response& response) {
            if (request.method != "TRACE" && request.method != "CONNECT")
                return httplib::Server::HandlerResponse::Unhandled;
            // TRACE and CONNECT reach dispatch() without recordBody, so their records keep
            // whatever body serve() took.
            dispatch(request, response);
            return httplib::Server::HandlerResponse::Handled;
        });
    engine_->set_read_timeout(connectionTimeoutSeconds);
    engine_->set_write_timeout(connectionTimeoutSeconds);

    // Binding in the constructor makes port() valid before any client connects; listen_after_bind
    // then accepts on the background thread.
    port_ = engine_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0)
        throw std::runtime_error("loopback server: cannot bind to 127.0.0.1");
    thread_ = std::thread([this] { engine_->listen_after_bind(); });
}

LoopbackServer::~LoopbackServer() {
    // stop() makes listen_after_bind return, which lets the join finish.
    engine_->stop();
    thread_.join();
}

void LoopbackServer::on(std::string method, std::string pathPattern, Handler handler) {
    // Taking mutex_ lets routes be added while other threads are dispatching requests.
    std::lock_guard lock(mutex_);
    routes_.push_back({std::move(method), std::move(pathPattern), std::move(handler)});
}

std::string LoopbackServer::url(std::string_view pathAndQuery) const {
    return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) +
           std::string(pathAndQuery);
}

std::string LoopbackServer::localhostUrl(std::string_view pathAndQuery) const {
    return std::string(tls_ ? "https" : "http") + "://localhost:" + std::to_string(port_) +
           std::string(pathAndQuery);
}

std::vector<RecordedRequest> LoopbackServer::requests() const {
    // Returns a copy taken under the lock, a snapshot unaffected by later requests.
    std::lock_guard lock(mutex_);
    return requests_;
}

std::size_t LoopbackServer::requestCount() const {
    std::lock_guard lock(mutex_);
    return requests_.size();
}

std::size_t LoopbackServer::record(RecordedRequest request) {
    std::lock_guard lock(mutex_);
    requests_.push_back(std::move(request));
    // Remembers which record this thread is serving, so recordBody can find it without the index
    // passing through httplib.
    inFlight_.emplace_back(std::this_thread::get_id(), requests_.size() - 1);
    return requests_.size() - 1;
}

void LoopbackServer::recordBody(const httplib::Request& request) {
    std::lock_guard lock(mutex_);
    // Updates every entry of the calling thread; serve() removes them when its connection ends.
    for (const auto& [thread, index] : inFlight_)
        if (thread == std::this_thread::get_id())
            requests_[index].body = request.body;
}

void LoopbackServer::dispatch(const httplib::Request& request, httplib::Response& response) {
    Handler handler;
    {
        std::lock_guard lock(mutex_);
        // Routes are tried in registration order; the handler is copied out and called after the
        // lock is released, so a handler may call on(), requests() or requestCount() without
        // deadlocking on mutex_.
        for (const Route& route : routes_) {
            bool methodMatches = route.method == request.method ||
                                 (request.method == "HEAD" && route.method == "GET");
            // The pattern is compiled anew for every check and must match the whole decoded path,
            // so the pattern "/a" does not take the path "/a/b".
            if (methodMatches && std::regex_match(request.path, std::regex(route.pattern))) {
                handler = route.handler;
                break;
            }
        }
    }
    if (handler) {
        handler(request, response);
    } else {
        response.status = 404;
        response.set_content("Not Found", "text/plain");
    }
}

} // namespace vocafen::test
