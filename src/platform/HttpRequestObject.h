#pragma once

#include "platform/TextTypes.h"

#include <memory>
#include <utility>
#include <vector>

namespace vocafen::platform {

// The program's HTTP request object: one synchronous exchange at a time over
// its own libcurl handle, which it keeps (with its open connections) for its
// whole life. Like the Windows object it stands in for, open() starts a new
// request (headers and credentials cleared), while timeouts, the proxy, the
// redirect setting and the trusted CAs stay until changed.
//
// TLS peers are always verified, with their host names, against the system's
// CA store. A failed exchange (no connection, time-out, TLS failure) leaves an
// empty body, empty headers and status 0. Nothing throws.
class HttpRequestObject {
public:
    // A new object, or null when libcurl cannot give a handle.
    static std::shared_ptr<HttpRequestObject> create();

    ~HttpRequestObject();
    HttpRequestObject(const HttpRequestObject&) = delete;
    HttpRequestObject& operator=(const HttpRequestObject&) = delete;

    // Milliseconds for name resolution, connecting, and the longest silence
    // while sending and while receiving; 0 or below means no limit. The
    // defaults are 0, 60000, 30000 and 30000.
    void setTimeouts(int resolveMs, int connectMs, int sendMs, int receiveMs);
    // "host:port" of an HTTP proxy; empty for a direct connection, which is
    // also the default (the environment is never consulted).
    void setProxy(const AnsiText& proxyServer);
    void open(const AnsiText& verb, const AnsiText& url);
    // Redirects are followed unless switched off (at most 10, never from
    // HTTPS to plain HTTP).
    void setFollowRedirects(bool follow);
    // One more CA (PEM file) to trust besides the system's; for tests only.
    void setExtraTrustedCaFile(const AnsiText& pemFile);
    // Credentials for the server (target 0) or the proxy (target 1), given
    // when it asks for them. Cleared by open().
    void setCredentials(const AnsiText& user, const AnsiText& password, int target);
    // Headers go out in the order of their first setting; setting a name
    // again (ignoring case) replaces the earlier value in its place. An empty
    // value is sent as an empty header; an empty name is refused.
    void setRequestHeader(const AnsiText& name, const AnsiText& value);

    void send(const AnsiText& body);
    void send(const ByteBuffer& body);

    // Of the final response (after redirects and interim responses).
    const ByteBuffer& responseBody() const { return responseBody_; }
    // The header lines after the status line, each ending in "\r\n".
    const AnsiText& allResponseHeaders() const { return responseHeaders_; }
    int status() const { return status_; }

    struct Handle; // the libcurl handle

private:
    struct CreationKey {
        explicit CreationKey() = default;
    };

public:
    HttpRequestObject(CreationKey, std::unique_ptr<Handle> handle);

private:
    void perform(const char* body, std::size_t size);

    std::unique_ptr<Handle> handle_;

    int resolveMs_ = 0;
    int connectMs_ = 60000;
    int sendMs_ = 30000;
    int receiveMs_ = 30000;
    AnsiText proxy_;
    bool followRedirects_ = true;
    AnsiText extraCaFile_;

    AnsiText verb_;
    AnsiText url_;
    std::vector<std::pair<AnsiText, AnsiText>> requestHeaders_;
    AnsiText serverUser_, serverPassword_;
    AnsiText proxyUser_, proxyPassword_;
    bool serverCredentials_ = false;
    bool proxyCredentials_ = false;

    ByteBuffer responseBody_;
    AnsiText responseHeaders_;
    int status_ = 0;
};

} // namespace vocafen::platform
