// The test servers themselves, driven by a bare libcurl client: other tests
// trust what they record.
#include "support/LoopbackServer.h"

#include "support/RawSocketServer.h"
#include "support/TempDirectory.h"
#include "support/TestCertificates.h"

#include <curl/curl.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace vocafen::test {
namespace {

// Result of one exchange: the libcurl result code, the HTTP status libcurl reports, and the body
// bytes in the order they arrived.
struct Reply {
    CURLcode code = CURLE_OK;
    long status = 0;
    std::string body;
};

// libcurl write callback: it appends each chunk to the std::string given through CURLOPT_WRITEDATA
// and returns the full byte count, because a smaller return makes libcurl stop the transfer with a
// write error.
size_t collect(char* data, size_t size, size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

// One exchange with a fresh handle: `lines` are sent as they are, in order.
Reply exchange(const std::string& url, const char* verb, const std::string& body,
               std::initializer_list<const char*> lines, const std::string& caFile = {}) {
    // The handle is released by curl_easy_cleanup when the function returns. The header list is
    // freed on its own after the transfer, because libcurl uses it only while performing.
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    curl_slist* list = nullptr;
    for (const char* line : lines)
        list = curl_slist_append(list, line);
    Reply reply;
    curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
    // CURLOPT_CUSTOMREQUEST replaces only the method word. Every verb, CONNECT and TRACE included,
    // therefore goes out as an ordinary request to the given target, with the body and headers set
    // below.
    curl_easy_setopt(curl.get(), CURLOPT_CUSTOMREQUEST, verb);
    // An empty body sets no POSTFIELDS, so the HTTPS tests send GET with no body. The explicit
    // size sends the body by length rather than up to a NUL.
    if (!body.empty()) {
        curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, body.c_str());
        curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    }
    curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, list);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &reply.body);
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT, 10L);
    // An empty proxy string turns off any proxy taken from the environment, so requests go
    // straight to the loopback server.
    curl_easy_setopt(curl.get(), CURLOPT_PROXY, "");
    if (!caFile.empty())
        curl_easy_setopt(curl.get(), CURLOPT_CAINFO, caFile.c_str());
    reply.code = curl_easy_perform(curl.get());
    // This is read even after a failed perform. libcurl reports 0 when no response was received.
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &reply.status);
    curl_slist_free_all(list);
    return reply;
}

// Only POST /echo has a handler, so the other verbs get 404. Each one is still recorded with its
// body, target and header order.
TEST(LoopbackServer, RecordsHeadersInOrderAndBodiesOfEveryVerb) {
    LoopbackServer server;
    server.on("POST", "/echo", [](const httplib::Request& request, httplib::Response& response) {
        response.set_content("got " + request.body, "text/plain");
    });

    for (const char* verb : {"POST", "GET", "TRACE", "CONNECT", "OPTIONS", "DELETE"}) {
        SCOPED_TRACE(verb);
        Reply reply = exchange(server.url("/echo?x=1"), verb, "a=1&b=2",
                               {"Zeta: 1", "alpha:  two ", "Accept: */*", "Zeta: 3"});
        ASSERT_EQ(reply.code, CURLE_OK);
        EXPECT_EQ(reply.status, std::string(verb) == "POST" ? 200 : 404);
        if (std::string(verb) == "POST") {
            EXPECT_EQ(reply.body, "got a=1&b=2");
        }

        RecordedRequest request = server.requests().back();
        EXPECT_EQ(request.method, verb);
        EXPECT_EQ(request.target, "/echo?x=1");
        EXPECT_EQ(request.path, "/echo");
        EXPECT_EQ(request.body, "a=1&b=2");
        // libcurl puts Host first. The four given lines follow in their order, then the
        // Content-Length and Content-Type that libcurl adds for the body.
        EXPECT_EQ(request.headerNames(),
                  (std::vector<std::string>{"Host", "Zeta", "alpha", "Accept", "Zeta",
                                            "Content-Length", "Content-Type"}));
        // Name lookups ignore case, and the value loses the spaces that were sent around "two".
        EXPECT_EQ(request.header("ALPHA"), "two");
        EXPECT_EQ(request.headerCount("zeta"), 2u);
    }
    EXPECT_EQ(server.requestCount(), 6u);
}

// Three servers with different certificates show that only the one signed by the test authority
// with a matching name passes verification. It passes both by address and by localhost.
TEST(LoopbackServer, ServesHttpsWithTheTestCertificates) {
    TempDirectory directory;
    TestCertificates certificates(directory);
    LoopbackServer trusted({certificates.serverCertFile(), certificates.serverKeyFile()});
    LoopbackServer untrusted({certificates.untrustedCertFile(), certificates.untrustedKeyFile()});
    LoopbackServer wrongName({certificates.wrongNameCertFile(), certificates.wrongNameKeyFile()});
    for (LoopbackServer* server : {&trusted, &untrusted, &wrongName})
        server->on("GET", "/", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("hello", "text/plain");
        });
    const std::string ca = certificates.caFile().string();

    EXPECT_EQ(exchange(trusted.url("/"), "GET", "", {}, ca).body, "hello");
    EXPECT_EQ(exchange(trusted.localhostUrl("/"), "GET", "", {}, ca).body, "hello");
    // A failed handshake never reaches HTTP, so the untrusted server records no request.
    EXPECT_EQ(exchange(untrusted.url("/"), "GET", "", {}, ca).code, CURLE_PEER_FAILED_VERIFICATION);
    EXPECT_EQ(exchange(wrongName.url("/"), "GET", "", {}, ca).code, CURLE_PEER_FAILED_VERIFICATION);
    EXPECT_EQ(trusted.requestCount(), 2u);
    EXPECT_EQ(untrusted.requestCount(), 0u);
}

// The server answers with fixed bytes. The test checks that libcurl parses them and that the
// request is kept exactly as received.
TEST(RawSocketServer, RecordsTheRequestAndSendsTheCannedAnswer) {
    RawSocketServer server =
        RawSocketServer::answering("HTTP/1.1 201 Created\r\nContent-Length: 2\r\n\r\nok");
    Reply reply = exchange(server.url("/p"), "POST", "body", {"X-One: 1"});
    EXPECT_EQ(reply.status, 201);
    EXPECT_EQ(reply.body, "ok");
    ASSERT_EQ(server.requests().size(), 1u);
    const std::string raw = server.requests()[0];
    // rfind from position 0 acts as a starts-with check on the request line.
    EXPECT_EQ(raw.rfind("POST /p HTTP/1.1\r\n", 0), 0u);
    EXPECT_NE(raw.find("\r\nX-One: 1\r\n"), std::string::npos);
    // The last 8 bytes are the blank line that ends the headers plus the 4-byte body, so nothing
    // follows the body.
    EXPECT_EQ(raw.substr(raw.size() - 8), "\r\n\r\nbody");
}

} // namespace
} // namespace vocafen::test
