#pragma once

#include "support/LoopbackListener.h"

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace vocafen::test {

// A bare TCP server on 127.0.0.1 and an ephemeral port, for what an HTTP
// server library will not do: stand in for a proxy (requests in absolute form)
// or accept connections and never answer. It serves one connection at a time
// on its own thread until destruction, which closes every connection and
// joins the thread.
class RawSocketServer {
public:
    // Reads each request (head and Content-Length body), records it and sends
    // `response` exactly as given, then closes the connection.
    static RawSocketServer answering(std::string response) { return RawSocketServer(response); }
    // Accepts connections, reads nothing and answers nothing.
    static RawSocketServer silent() { return RawSocketServer(std::nullopt); }

    ~RawSocketServer();
    RawSocketServer(RawSocketServer&&) = delete;
    RawSocketServer& operator=(RawSocketServer&&) = delete;

    int port() const { return listener_.port(); }
    // "127.0.0.1:<port>": the form a proxy setting takes.
    std::string hostAndPort() const;
    // "http://127.0.0.1:<port>" followed by `pathAndQuery`.
    std::string url(std::string_view pathAndQuery = "/") const;

    // Every request read so far, head and body, byte for byte.
    std::vector<std::string> requests() const;
    int connectionCount() const { return connections_.load(); }

private:
    explicit RawSocketServer(std::optional<std::string> response);
    void serve();
    std::string readRequest(int fd) const;

    std::optional<std::string> response_;
    LoopbackListener listener_{16};
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    std::atomic<int> connections_{0};
    std::vector<int> heldConnections_; // silent mode; touched by the serving thread only
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
    std::thread thread_;
};

} // namespace vocafen::test
