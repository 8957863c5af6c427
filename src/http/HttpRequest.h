#pragma once

#include "platform/TextTypes.h"

#include <memory>
#include <optional>

namespace vocafen {

namespace platform {
class HttpRequestObject;
}

struct HttpRequestOptions {
    int method = 0; // 0 GET, 1 POST, 2 HEAD, 3 PUT, 4 OPTIONS, 5 DELETE, 6 TRACE, 7 CONNECT
    AnsiText body;
    std::optional<AnsiText> cookies; // absent and empty differ
    AnsiText responseCookies;        // out
    AnsiText headers;
    AnsiText responseHeaders; // out
    int status = 0;           // out
    bool noRedirects = false;
    ByteBuffer byteBody;
    AnsiText proxy;
    int timeoutSeconds = 0;
    AnsiText proxyUser;
    AnsiText proxyPassword;
    int credentialsTarget = 1;
    std::shared_ptr<platform::HttpRequestObject> requestObject;
    bool mergeCookies = true;
    bool completeHeaders = true;
    bool normaliseHeaderNames = true;
    AnsiText extraCaFile; // tests only: one more trusted CA (PEM)
};

// One complete, synchronous HTTP exchange: the response body, with the
// response headers, status and cookies written into `options`. Default
// browser-like request headers complete `headers`; cookies set by the
// response are collected and merged into `cookies`. A failed exchange yields
// an empty body, empty response headers and status 0.
ByteBuffer sendHttpRequest(const AnsiText& url, HttpRequestOptions& options);

} // namespace vocafen
