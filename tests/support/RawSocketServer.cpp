/*
 * Serves raw TCP on a LoopbackListener from one background thread, which accepts a connection and,
 * when a response is configured, reads one request, records it and sends the fixed reply. A pipe
 * is the stop signal: the destructor writes a byte, and every poll in the serving thread also
 * watches the pipe's read end, so a blocked accept wait or request read ends promptly.
 */
#include "support/RawSocketServer.h"

#include <algorithm>
#include <cctype>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace vocafen::test {

namespace {

// How long the server waits for a request's bytes before giving up on it.
constexpr int readTimeoutMilliseconds = 5000;

// Finds the header case-insensitively at the start of a line: for "POST /
// HTTP/1.1\r\nContent-Length: 12" it skips the 17 characters of "\r\ncontent-length:", and
// strtoul, which skips the blank, gives 12; no such header gives 0.
std::size_t contentLength(const std::string& head) {
    std::string lower(head);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::size_t at = lower.find("\r\ncontent-length:");
    if (at == std::string::npos)
        return 0;
    return std::strtoul(head.c_str() + at + 17, nullptr, 10);
}

} // namespace

RawSocketServer::RawSocketServer(std::optional<std::string> response)
    : response_(std::move(response)) {
    int wake[2];
    if (::pipe2(wake, O_CLOEXEC) != 0)
        throw std::runtime_error("raw socket server: no pipe");
    wakeRead_ = wake[0];
    wakeWrite_ = wake[1];

    // Started last, because serve() polls wakeRead_, which must already be set.
    thread_ = std::thread([this] { serve(); });
}

RawSocketServer::~RawSocketServer() {
    (void)::write(wakeWrite_, "x", 1);
    thread_.join();
    for (int fd : heldConnections_)
        ::close(fd);
    ::close(wakeRead_);
    ::close(wakeWrite_);
}

std::string RawSocketServer::hostAndPort() const {
    return "127.0.0.1:" + std::to_string(listener_.port());
}

std::string RawSocketServer::url(std::string_view pathAndQuery) const {
    return "http://" + hostAndPort() + std::string(pathAndQuery);
}

std::vector<std::string> RawSocketServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void RawSocketServer::serve() {
    for (;;) {
        pollfd entries[2] = {{listener_.descriptor(), POLLIN, 0}, {wakeRead_, POLLIN, 0}};
        // A failed poll, such as one interrupted by a signal, is retried.
        if (::poll(entries, 2, -1) < 0)
            continue;
        if (entries[1].revents != 0)
            return;
        int fd = ::accept4(listener_.descriptor(), nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        ++connections_;
        // Silent mode keeps the socket open and unread until destruction, so the client never gets
        // an answer.
        if (!response_) {
            heldConnections_.push_back(fd);
            continue;
        }
        std::string request = readRequest(fd);
        {
            std::lock_guard lock(mutex_);
            requests_.push_back(request);
        }
        std::size_t sent = 0;
        while (sent < response_->size()) {
            ssize_t n =
                ::send(fd, response_->data() + sent, response_->size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                break;
            sent += static_cast<std::size_t>(n);
        }
        ::shutdown(fd, SHUT_WR);
        ::close(fd);
    }
}

std::string RawSocketServer::readRequest(int fd) const {
    std::string received;
    std::size_t wanted = std::string::npos;
    char buffer[4096];
    // Reads until the head and its Content-Length body are in: a head ending at offset 40 with
    // Content-Length 10 gives wanted 54. Five seconds of silence, a peer close or the stop signal
    // ends the read early with what arrived.
    while (wanted == std::string::npos || received.size() < wanted) {
        pollfd entries[2] = {{fd, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
        if (::poll(entries, 2, readTimeoutMilliseconds) <= 0 || entries[1].revents != 0)
            break;
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        received.append(buffer, static_cast<std::size_t>(n));
        if (wanted == std::string::npos) {
            std::size_t headEnd = received.find("\r\n\r\n");
            if (headEnd != std::string::npos)
                wanted = headEnd + 4 + contentLength(received.substr(0, headEnd));
        }
    }
    return received;
}

} // namespace vocafen::test
