#include "platform/HttpRequestObject.h"

#include <algorithm>
#include <chrono>
#include <curl/curl.h>
#include <string_view>

namespace vocafen::platform {

namespace {

bool initialiseLibcurl() {
    // curl_global_init is not thread-safe in every libcurl; a function-local
    // static runs it once whatever thread comes first.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return initialised;
}

bool sameNameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
               return fold(x) == fold(y);
           });
}

struct HeaderList {
    curl_slist* list = nullptr;
    HeaderList() = default;
    HeaderList(const HeaderList&) = delete;
    HeaderList& operator=(const HeaderList&) = delete;
    ~HeaderList() { curl_slist_free_all(list); }
    void add(const std::string& line) {
        if (curl_slist* grown = curl_slist_append(list, line.c_str()))
            list = grown;
    }
};

// What the callbacks of one transfer write into and measure against.
struct Transfer {
    CURL* curl = nullptr;
    ByteBuffer body;
    AnsiText headers;
    curl_off_t uploadSize = 0;
    int sendMs = 0;
    int receiveMs = 0;
    std::chrono::steady_clock::time_point lastActivity = std::chrono::steady_clock::now();
    curl_off_t lastUploaded = -1;
    curl_off_t lastDownloaded = -1;

    void touch() { lastActivity = std::chrono::steady_clock::now(); }
};

size_t onHeaderLine(char* data, size_t size, size_t count, void* target) {
    auto& transfer = *static_cast<Transfer*>(target);
    std::string_view line(data, size * count);
    transfer.touch();
    if (line.starts_with("HTTP/")) {
        // A new response (after a redirect, an interim 1xx, an authentication
        // round or a proxy's CONNECT answer): only the last one counts.
        transfer.headers.clear();
        transfer.body.clear();
    } else if (line != "\r\n" && line != "\n") {
        transfer.headers.append(line);
    }
    return size * count;
}

size_t onBodyBytes(char* data, size_t size, size_t count, void* target) {
    auto& transfer = *static_cast<Transfer*>(target);
    transfer.touch();
    transfer.body.insert(transfer.body.end(), data, data + size * count);
    return size * count;
}

// Aborts the transfer after too long a silence: the send limit while the body
// is going out, the receive limit after it. Connecting has its own limit, so
// the clock starts only once the request is ready to go.
int onProgress(void* target, curl_off_t, curl_off_t downloaded, curl_off_t, curl_off_t uploaded) {
    auto& transfer = *static_cast<Transfer*>(target);
    curl_off_t readyAt = 0;
    curl_easy_getinfo(transfer.curl, CURLINFO_PRETRANSFER_TIME_T, &readyAt);
    if (readyAt == 0 || uploaded != transfer.lastUploaded ||
        downloaded != transfer.lastDownloaded) {
        transfer.lastUploaded = uploaded;
        transfer.lastDownloaded = downloaded;
        transfer.touch();
        return 0;
    }
    int limitMs = uploaded < transfer.uploadSize ? transfer.sendMs : transfer.receiveMs;
    auto silent = std::chrono::steady_clock::now() - transfer.lastActivity;
    return limitMs > 0 && silent > std::chrono::milliseconds(limitMs) ? 1 : 0;
}

} // namespace

struct HttpRequestObject::Handle {
    CURL* curl;
    explicit Handle(CURL* handle) : curl(handle) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { curl_easy_cleanup(curl); }
};

std::shared_ptr<HttpRequestObject> HttpRequestObject::create() {
    if (!initialiseLibcurl())
        return nullptr;
    CURL* curl = curl_easy_init();
    if (curl == nullptr)
        return nullptr;
    return std::make_shared<HttpRequestObject>(CreationKey(), std::make_unique<Handle>(curl));
}

HttpRequestObject::HttpRequestObject(CreationKey, std::unique_ptr<Handle> handle)
    : handle_(std::move(handle)) {}

HttpRequestObject::~HttpRequestObject() = default;

void HttpRequestObject::setTimeouts(int resolveMs, int connectMs, int sendMs, int receiveMs) {
    resolveMs_ = resolveMs;
    connectMs_ = connectMs;
    sendMs_ = sendMs;
    receiveMs_ = receiveMs;
}

void HttpRequestObject::setProxy(const AnsiText& proxyServer) {
    proxy_ = proxyServer;
}

void HttpRequestObject::open(const AnsiText& verb, const AnsiText& url) {
    verb_ = verb;
    url_ = url;
    requestHeaders_.clear();
    serverCredentials_ = proxyCredentials_ = false;
    serverUser_.clear();
    serverPassword_.clear();
    proxyUser_.clear();
    proxyPassword_.clear();
}

void HttpRequestObject::setFollowRedirects(bool follow) {
    followRedirects_ = follow;
}

void HttpRequestObject::setExtraTrustedCaFile(const AnsiText& pemFile) {
    extraCaFile_ = pemFile;
}

void HttpRequestObject::setCredentials(const AnsiText& user, const AnsiText& password, int target) {
    if (target == 0) {
        serverUser_ = user;
        serverPassword_ = password;
        serverCredentials_ = true;
    } else if (target == 1) {
        proxyUser_ = user;
        proxyPassword_ = password;
        proxyCredentials_ = true;
    }
}

void HttpRequestObject::setRequestHeader(const AnsiText& name, const AnsiText& value) {
    if (name.empty())
        return; // no header line can be made of it
    for (auto& header : requestHeaders_) {
        if (sameNameIgnoringCase(header.first, name)) {
            header.second = value;
            return;
        }
    }
    requestHeaders_.emplace_back(name, value);
}

void HttpRequestObject::send(const AnsiText& body) {
    perform(body.data(), body.size());
}

void HttpRequestObject::send(const ByteBuffer& body) {
    perform(reinterpret_cast<const char*>(body.data()), body.size());
}

void HttpRequestObject::perform(const char* body, std::size_t size) {
    CURL* curl = handle_->curl;
    // A fresh set of options on the same handle: the connections stay open.
    curl_easy_reset(curl);

    Transfer transfer;
    transfer.curl = curl;
    transfer.sendMs = sendMs_;
    transfer.receiveMs = receiveMs_;

    curl_easy_setopt(curl, CURLOPT_URL, url_.c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Answers read as the Windows object reads them: HTTP/1.1, header names
    // as sent, bodies as sent (no decompression).
    curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));

    bool secure = url_.size() >= 8 && sameNameIgnoringCase(url_.substr(0, 8), "https://");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, followRedirects_ ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");

    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!extraCaFile_.empty()) {
        // CAINFO alone would replace the system bundle; keep the system's CA
        // directory beside the extra file.
        char* systemCaPath = nullptr;
        curl_easy_getinfo(curl, CURLINFO_CAPATH, &systemCaPath);
        curl_easy_setopt(curl, CURLOPT_CAPATH,
                         systemCaPath != nullptr ? systemCaPath : "/etc/ssl/certs");
        curl_easy_setopt(curl, CURLOPT_CAINFO, extraCaFile_.c_str());
    }

    long connectLimit = connectMs_ > 0 ? connectMs_ + std::max(resolveMs_, 0) : 0;
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, connectLimit);
    if (connectLimit == 0 && resolveMs_ > 0)
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(resolveMs_));

    // Never the environment's proxy settings: a proxy only when one was set.
    curl_easy_setopt(curl, CURLOPT_PROXY, proxy_.c_str());
    if (!proxy_.empty())
        curl_easy_setopt(curl, CURLOPT_NOPROXY, "");
    if (proxyCredentials_) {
        curl_easy_setopt(curl, CURLOPT_PROXYUSERNAME, proxyUser_.c_str());
        curl_easy_setopt(curl, CURLOPT_PROXYPASSWORD, proxyPassword_.c_str());
        curl_easy_setopt(curl, CURLOPT_PROXYAUTH, CURLAUTH_ANY);
    }
    if (serverCredentials_) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, serverUser_.c_str());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, serverPassword_.c_str());
        curl_easy_setopt(curl, CURLOPT_HTTPAUTH, CURLAUTH_ANY);
    }

    if (verb_ == "HEAD") {
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    } else if (verb_ == "GET" && size == 0) {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    } else {
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, verb_.c_str());
        // POST and PUT always carry a length, like the Windows object's.
        if (size > 0 || verb_ == "POST" || verb_ == "PUT") {
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(size));
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, size > 0 ? body : "");
            transfer.uploadSize = static_cast<curl_off_t>(size);
        }
    }

    // The wire carries the headers set, in their order, and none that libcurl
    // would add by itself (Host and Content-Length aside).
    HeaderList serverHeaders;
    HeaderList proxyHeaders;
    bool tunnel = !proxy_.empty() && secure;
    auto isSet = [&](std::string_view name) {
        return std::any_of(requestHeaders_.begin(), requestHeaders_.end(), [&](const auto& header) {
            return sameNameIgnoringCase(header.first, name);
        });
    };
    for (const auto& [name, value] : requestHeaders_) {
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        // Through a tunnel the proxy's credentials belong to the CONNECT
        // request, never to the server behind it.
        if (tunnel && sameNameIgnoringCase(name, "Proxy-Authorization"))
            proxyHeaders.add(line);
        else
            serverHeaders.add(line);
    }
    for (const char* name : {"Accept", "Content-Type", "Expect", "Proxy-Connection"})
        if (!isSet(name))
            serverHeaders.add(std::string(name) + ":");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, serverHeaders.list);
    if (tunnel) {
        proxyHeaders.add("Proxy-Connection:");
        curl_easy_setopt(curl, CURLOPT_HEADEROPT, static_cast<long>(CURLHEADER_SEPARATE));
        curl_easy_setopt(curl, CURLOPT_PROXYHEADER, proxyHeaders.list);
    }

    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeaderLine);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBodyBytes);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);

    CURLcode result = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    // The handle must not keep pointers into this frame's lists and buffers;
    // a reset keeps its connections.
    curl_easy_reset(curl);

    if (result != CURLE_OK || status == 0) {
        responseBody_.clear();
        responseHeaders_.clear();
        status_ = 0;
        return;
    }
    responseBody_ = std::move(transfer.body);
    responseHeaders_ = std::move(transfer.headers);
    status_ = static_cast<int>(status);
}

} // namespace vocafen::platform
