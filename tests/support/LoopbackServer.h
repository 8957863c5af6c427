#pragma once

#include <filesystem>
#include <functional>
#include <httplib.h>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace vocafen::test {

// One request as it reached a test server.
struct RecordedRequest {
    std::string method;
    std::string target; // as on the request line: path and query, or an absolute URL
    std::string path;   // the target's path, decoded
    // Header lines in the order received; names as sent, values without the
    // blanks around them.
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    // The value of the first header named `name` (compared ignoring ASCII case).
    std::optional<std::string> header(std::string_view name) const;
    std::size_t headerCount(std::string_view name) const;
    std::vector<std::string> headerNames() const;
};

// An HTTP or HTTPS server on 127.0.0.1 and an ephemeral port, serving on its
// own threads from construction until destruction (which stops and joins it;
// every connection is bounded by a few seconds of silence). Handlers may be
// added at any time; a request no handler takes is answered 404. Every
// request is recorded, with its header lines in their original order, before
// its handler runs, so a client that got its answer finds it in requests().
// Each connection serves one request and is then closed.
class LoopbackServer {
public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    struct TlsFiles {
        std::filesystem::path certFile;
        std::filesystem::path keyFile;
    };

    LoopbackServer();                      // plain HTTP
    explicit LoopbackServer(TlsFiles tls); // HTTPS with this certificate (chain) and key
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // Requests with this method (HEAD falls back to GET) whose path matches
    // `pathPattern` (an ECMAScript regular expression, whole path) go to
    // `handler`. The first matching registration wins.
    void on(std::string method, std::string pathPattern, Handler handler);

    int port() const { return port_; }
    // "http://127.0.0.1:<port>" or "https://..." followed by `pathAndQuery`.
    std::string url(std::string_view pathAndQuery = "/") const;
    // The same with the host named "localhost" (for certificate name checks).
    std::string localhostUrl(std::string_view pathAndQuery = "/") const;

    std::vector<RecordedRequest> requests() const;
    std::size_t requestCount() const;

private:
    class Engine;
    struct Route {
        std::string method;
        std::string pattern;
        Handler handler;
    };

    void start();
    void dispatch(const httplib::Request& request, httplib::Response& response);
    std::size_t record(RecordedRequest request);
    void recordBody(const httplib::Request& request);

    bool tls_ = false;
    std::unique_ptr<Engine> engine_;
    int port_ = 0;
    std::thread thread_;

    mutable std::mutex mutex_;
    std::vector<Route> routes_;
    std::vector<RecordedRequest> requests_;
    std::vector<std::pair<std::thread::id, std::size_t>> inFlight_; // connection thread -> record

    friend class Engine;
};

} // namespace vocafen::test
