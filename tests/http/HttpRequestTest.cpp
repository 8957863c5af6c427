/*
 * Drives sendHttpRequest against three kinds of server: a local httplib server, raw socket servers
 * that answer with fixed bytes or stay silent, and HTTPS servers using generated test
 * certificates. Each call takes an HttpRequestOptions that is both input and output. It carries
 * the method index, headers, body, cookies, proxy and timeouts, and after the call it holds
 * status, responseHeaders, responseCookies and cookies. LoopbackServer records every request it
 * receives, so tests inspect the last one for verb, header order and body.
 */
#include "http/HttpRequest.h"

#include "platform/HttpRequestObject.h"
#include "support/LoopbackServer.h"
#include "support/RawSocketServer.h"
#include "support/TempDirectory.h"
#include "support/TestCertificates.h"

#include <chrono>
#include <gtest/gtest.h>
#include <string>

namespace vocafen {
namespace {

using test::LoopbackServer;
using test::RawSocketServer;
using test::RecordedRequest;
using Names = std::vector<std::string>;

// Copies the answer's bytes into a string so they can be compared as text.
std::string text(const ByteBuffer& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// The User-Agent value that header completion is expected to add.
const std::string userAgent = "Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)";

class HttpRequestTest : public ::testing::Test {
protected:
    // GET /hello answers a fixed text; every other verb on any path echoes the method and the
    // body, so the test can see that both arrived.
    HttpRequestTest() {
        server.on("GET", "/hello", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("hello", "text/plain");
        });
        for (const char* verb : {"POST", "PUT", "OPTIONS", "DELETE", "TRACE", "CONNECT"})
            server.on(verb, ".*", [](const httplib::Request& request, httplib::Response& response) {
                response.set_content(request.method + " " + request.body, "text/plain");
            });
    }

    // Gives an empty record when no request reached the server, so the checks compare against
    // empty fields.
    RecordedRequest lastRequest() const {
        auto requests = server.requests();
        return requests.empty() ? RecordedRequest{} : requests.back();
    }

    LoopbackServer server;
};

// Method indexes 0 to 7 map to GET, POST, HEAD, PUT, OPTIONS, DELETE, TRACE and CONNECT, while 8
// and -1 fall back to GET.
TEST_F(HttpRequestTest, SendsTheVerbOfTheMethodIndex) {
    struct Case {
        int method;
        const char* verb;
    } cases[] = {{0, "GET"},    {1, "POST"},  {2, "HEAD"},    {3, "PUT"}, {4, "OPTIONS"},
                 {5, "DELETE"}, {6, "TRACE"}, {7, "CONNECT"}, {8, "GET"}, {-1, "GET"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        HttpRequestOptions options;
        options.method = c.method;
        // GET and HEAD go to /hello without a body; the other verbs send k=v and get it echoed
        // back, e.g. PUT answers "PUT k=v".
        bool get = std::string(c.verb) == "GET" || std::string(c.verb) == "HEAD";
        if (!get)
            options.body = "k=v";
        ByteBuffer body = sendHttpRequest(server.url(get ? "/hello" : "/any"), options);
        EXPECT_EQ(options.status, 200);
        EXPECT_EQ(lastRequest().method, c.verb);
        if (std::string(c.verb) == "HEAD")
            EXPECT_TRUE(body.empty());
        else
            EXPECT_EQ(text(body), get ? "hello" : std::string(c.verb) + " k=v");
        // Only POST gets the form content type.
        EXPECT_EQ(lastRequest().header("Content-Type").has_value(), c.method == 1);
    }
}

// With empty headers, completion adds Accept, a Referer equal to the full URL, Accept-Language and
// User-Agent, in that order after Host. A POST adds the form Content-Type and Content-Length on
// top.
TEST_F(HttpRequestTest, CompletesEmptyHeadersWithTheDefaultsInOrder) {
    HttpRequestOptions post;
    post.method = 1;
    post.body = "a=1&b=2";
    const std::string url = server.url("/form?x=1");
    sendHttpRequest(url, post);

    RecordedRequest request = lastRequest();
    EXPECT_EQ(request.headerNames(), (Names{"Host", "Accept", "Referer", "Accept-Language",
                                            "User-Agent", "Content-Type", "Content-Length"}));
    EXPECT_EQ(request.header("Accept"), "*/*");
    EXPECT_EQ(request.header("Referer"), url);
    EXPECT_EQ(request.header("Accept-Language"), "zh-cn");
    EXPECT_EQ(request.header("User-Agent"), userAgent);
    EXPECT_EQ(request.header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(request.body, "a=1&b=2");

    // A default GET sends the same defaults without the body headers.
    HttpRequestOptions get;
    sendHttpRequest(server.url("/hello"), get);
    EXPECT_EQ(lastRequest().headerNames(),
              (Names{"Host", "Accept", "Referer", "Accept-Language", "User-Agent"}));
}

// Caller lines go out first, and completion then adds only the defaults the caller text does not
// mention. The search is unanchored, so X-Accept blocks Accept. With normalisation on, names
// change case, e.g. x-list becomes X-List, and Connection: keep-alive is dropped while close is
// sent. With it off, names and keep-alive go out as written. A line without a colon is not sent.
TEST_F(HttpRequestTest, CompletesAndNormalisesTheCallersHeaders) {
    struct Case {
        const char* name;
        AnsiText headers;
        bool complete, normalise;
        Names expectedNames; // after Host
        std::vector<std::pair<std::string, std::string>> expectedValues;
    } cases[] = {
        {"own accept",
         "accept: text/html",
         true,
         true,
         {"Accept", "Referer", "Accept-Language", "User-Agent"},
         {{"Accept", "text/html"}}},
        {"unanchored search",
         "X-Accept: 1\r\nuser-agent: me",
         true,
         true,
         {"X-Accept", "User-Agent", "Referer", "Accept-Language"},
         {{"User-Agent", "me"}}},
        {"keep-alive skipped", "Connection: keep-alive\r\nx-a: 1", false, true, {"X-A"}, {}},
        {"close sent", "Connection: close", false, true, {"Connection"}, {{"Connection", "close"}}},
        {"names kept",
         "connection: keep-alive\r\nx-lower-case: 1\r\nno colon",
         false,
         false,
         {"connection", "x-lower-case"},
         {{"connection", "keep-alive"}}},
        {"nothing added", "", false, true, {}, {}},
        {"value untouched", "x-list:  a, b ", false, true, {"X-List"}, {{"X-List", "a, b"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HttpRequestOptions options;
        options.headers = c.headers;
        options.completeHeaders = c.complete;
        options.normaliseHeaderNames = c.normalise;
        sendHttpRequest(server.url("/hello"), options);
        RecordedRequest request = lastRequest();
        // Host always comes first, ahead of the caller's lines.
        Names expected{"Host"};
        expected.insert(expected.end(), c.expectedNames.begin(), c.expectedNames.end());
        EXPECT_EQ(request.headerNames(), expected);
        for (const auto& [name, value] : c.expectedValues)
            EXPECT_EQ(request.header(name), value) << name;
    }
}

// byteBody takes the place of the text body and goes out byte for byte, including the zero byte,
// 0xFF and the CRLF.
TEST_F(HttpRequestTest, SendsBytesInsteadOfTheTextBody) {
    HttpRequestOptions options;
    options.method = 1;
    options.body = "ignored";
    options.byteBody = {'b', 0x00, 0xFF, '\r', '\n'};
    sendHttpRequest(server.url("/bytes"), options);
    EXPECT_EQ(lastRequest().body, std::string("b\0\xFF\r\n", 5));
}

// A 404 still returns its body; responseHeaders holds the header lines with CRLF ends, but not the
// status line.
TEST_F(HttpRequestTest, ReportsStatusAndHeadersOfTheAnswer) {
    HttpRequestOptions options;
    ByteBuffer body = sendHttpRequest(server.url("/missing"), options);
    EXPECT_EQ(options.status, 404);
    EXPECT_EQ(text(body), "Not Found");
    EXPECT_NE(options.responseHeaders.find("Content-Type: text/plain\r\n"), std::string::npos);
    EXPECT_EQ(options.responseHeaders.find("HTTP/1.1"), std::string::npos);
}

// By default the 302 is followed, and the outputs describe only the final answer, with no Location
// header and no cookie from the redirect hop. With noRedirects the 302 itself is reported,
// together with its Location and its cookie.
TEST_F(HttpRequestTest, FollowsRedirectsUnlessTold) {
    server.on("GET", "/from", [](const httplib::Request&, httplib::Response& response) {
        response.set_redirect("/hello", 302);
        response.set_header("Set-Cookie", "hop=1");
    });

    HttpRequestOptions followed;
    EXPECT_EQ(text(sendHttpRequest(server.url("/from"), followed)), "hello");
    EXPECT_EQ(followed.status, 200);
    EXPECT_EQ(followed.responseHeaders.find("Location"), std::string::npos);
    EXPECT_EQ(followed.responseCookies, "");
    EXPECT_EQ(lastRequest().path, "/hello");

    HttpRequestOptions stopped;
    stopped.noRedirects = true;
    sendHttpRequest(server.url("/from"), stopped);
    EXPECT_EQ(stopped.status, 302);
    EXPECT_NE(stopped.responseHeaders.find("Location: /hello\r\n"), std::string::npos);
    EXPECT_EQ(stopped.responseCookies, "hop=1");
    EXPECT_EQ(lastRequest().path, "/from");
}

// Adds /set, which answers with one Set-Cookie per query parameter, e.g. /set?s=9 sets s=9 with a
// path attribute.
class CookieTest : public HttpRequestTest {
protected:
    CookieTest() {
        server.on("GET", "/set", [](const httplib::Request& request, httplib::Response& response) {
            for (const auto& [name, value] : request.params)
                response.headers.emplace("Set-Cookie", name + "=" + value + "; path=/");
        });
    }
};

// Unset cookies send no Cookie header and stay unset, while an empty string still sends an empty
// Cookie header.
TEST_F(CookieTest, SendsTheCookieHeaderOnlyWhenCookiesArePresent) {
    HttpRequestOptions absent;
    sendHttpRequest(server.url("/hello"), absent);
    EXPECT_EQ(lastRequest().headerCount("Cookie"), 0u);
    EXPECT_FALSE(absent.cookies.has_value());

    HttpRequestOptions empty;
    empty.cookies = "";
    sendHttpRequest(server.url("/hello"), empty);
    EXPECT_EQ(lastRequest().header("Cookie"), "");
    // The Cookie header goes out before the header lines.
    EXPECT_EQ(lastRequest().headerNames()[1], "Cookie");

    // "cookie:" prefixes in any case are removed, both from the header and from the stored
    // cookies, which keep a leading space. With merging off, the answer's cookie reaches only
    // responseCookies.
    HttpRequestOptions prefixed;
    prefixed.cookies = "cookie: a=1; COOKIE:b=2";
    prefixed.mergeCookies = false;
    sendHttpRequest(server.url("/set?s=9"), prefixed);
    EXPECT_EQ(lastRequest().header("Cookie"), "a=1; b=2");
    EXPECT_EQ(prefixed.cookies, " a=1; b=2");
    EXPECT_EQ(prefixed.responseCookies, "s=9");
}

// With merging on, an answer cookie replaces the one of the same name, e.g. sid=1 becomes sid=2
// while uid=7 stays, and the value deleted removes it; both outputs then hold the merged list.
// With merging off, the input cookies are kept. Unset cookies stay unset, and a trailing semicolon
// is dropped, so a=1; becomes a=1.
TEST_F(CookieTest, CollectsAndMergesTheCookiesTheAnswerSets) {
    struct Case {
        const char* query;
        std::optional<AnsiText> cookies;
        bool merge;
        AnsiText expectedResponse;
        std::optional<AnsiText> expectedCookies;
    } cases[] = {
        {"sid=2", AnsiText("sid=1; uid=7"), true, "sid=2; uid=7", AnsiText("sid=2; uid=7")},
        {"sid=deleted", AnsiText("sid=1; uid=7"), true, "uid=7", AnsiText("uid=7")},
        {"sid=2", AnsiText("sid=1; uid=7"), false, "sid=2", AnsiText("sid=1; uid=7")},
        {"sid=2", std::nullopt, true, "sid=2", std::nullopt},
        {"", AnsiText("a=1;"), true, "a=1", AnsiText("a=1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        HttpRequestOptions options;
        options.cookies = c.cookies;
        options.mergeCookies = c.merge;
        sendHttpRequest(server.url(std::string("/set?") + c.query), options);
        EXPECT_EQ(options.responseCookies, c.expectedResponse);
        EXPECT_EQ(options.cookies, c.expectedCookies);
    }
}

// A raw answer brings the header bytes to the client unchanged. Only lines starting exactly with
// "Set-Cookie: " count, so the line without a space and the lower-case line are ignored. Each
// cookie keeps only its part before the first semicolon, and the last one comes back as z=3.
TEST(HttpRequestAnswer, OnlyExactSetCookieLinesCount) {
    const std::string headers = "Content-Type: text/plain\r\n"
                                "Set-Cookie: sid=42; path=/\r\n"
                                "Set-Cookie: lang=zh\r\n"
                                "Set-Cookie:x=1\r\n"
                                "set-cookie: y=2\r\n"
                                "Set-Cookie: \xA1\xA1z=3 \r\n"
                                "Content-Length: 2\r\n";
    RawSocketServer server = RawSocketServer::answering("HTTP/1.1 200 OK\r\n" + headers + "\r\nok");
    HttpRequestOptions options;
    EXPECT_EQ(text(sendHttpRequest(server.url("/"), options)), "ok");
    // responseHeaders holds the header lines exactly as they were sent.
    EXPECT_EQ(options.responseHeaders, headers);
    EXPECT_EQ(options.responseCookies, "sid=42; lang=zh; z=3");
}

// Through a proxy, the request line carries the absolute URL, and Basic Proxy-Authorization is
// built even from an empty password. No Proxy-Connection header is added. The .invalid host cannot
// resolve, so the answer can only come from the proxy.
TEST(HttpRequestProxy, SendsAbsoluteRequestsWithProxyCredentials) {
    RawSocketServer proxy =
        RawSocketServer::answering("HTTP/1.1 200 OK\r\nContent-Length: 7\r\n\r\nproxied");
    HttpRequestOptions options;
    options.proxy = proxy.hostAndPort();
    options.proxyUser = "user";
    options.proxyPassword = "";
    ByteBuffer body = sendHttpRequest("http://service.invalid/path?q=1", options);
    EXPECT_EQ(text(body), "proxied");
    ASSERT_EQ(proxy.requests().size(), 1u);
    const std::string request = proxy.requests()[0];
    EXPECT_EQ(request.rfind("GET http://service.invalid/path?q=1 HTTP/1.1\r\n", 0), 0u);
    EXPECT_NE(request.find("\r\nProxy-Authorization: Basic dXNlcjo=\r\n"), std::string::npos);
    EXPECT_EQ(request.find("Proxy-Connection"), std::string::npos);
}

// With credentialsTarget 0, the user and password answer the server's 401 challenge. The first
// request carries no Authorization, and the retry carries Basic Authorization but no
// Proxy-Authorization. The proxy keeps answering 401, and that final status is reported.
TEST(HttpRequestProxy, ServerCredentialsAnswerTheChallengeWithoutProxyAuthorization) {
    RawSocketServer proxy = RawSocketServer::answering(
        "HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"r\"\r\n"
        "Content-Length: 0\r\n\r\n");
    HttpRequestOptions options;
    options.proxy = proxy.hostAndPort();
    options.proxyUser = "user";
    options.proxyPassword = "pw";
    options.credentialsTarget = 0;
    sendHttpRequest("http://service.invalid/", options);
    EXPECT_EQ(options.status, 401);
    std::vector<std::string> requests = proxy.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].find("Authorization"), std::string::npos);
    EXPECT_NE(requests[1].find("\r\nAuthorization: Basic dXNlcjpwdw==\r\n"), std::string::npos);
    EXPECT_EQ(requests[1].find("Proxy-Authorization"), std::string::npos);
}

// Without a proxy, the user and password go out in neither header.
TEST_F(HttpRequestTest, CredentialsNeedAProxy) {
    HttpRequestOptions options;
    options.proxyUser = "user";
    options.proxyPassword = "pw";
    EXPECT_EQ(text(sendHttpRequest(server.url("/hello"), options)), "hello");
    EXPECT_EQ(lastRequest().headerCount("Proxy-Authorization"), 0u);
    EXPECT_EQ(lastRequest().headerCount("Authorization"), 0u);
}

// For https through a proxy, the CONNECT to port 443 carries Proxy-Authorization. A 407 to the
// tunnel ends the call with an empty body and status 0, not 407.
TEST(HttpRequestProxy, TunnelCarriesProxyCredentialsOnlyToTheProxy) {
    RawSocketServer proxy =
        RawSocketServer::answering("HTTP/1.1 407 Denied\r\nContent-Length: 0\r\n\r\n");
    HttpRequestOptions options;
    options.proxy = proxy.hostAndPort();
    options.proxyUser = "user";
    options.proxyPassword = "pw";
    ByteBuffer body = sendHttpRequest("https://service.invalid/", options);
    EXPECT_TRUE(body.empty());
    EXPECT_EQ(options.status, 0);
    ASSERT_FALSE(proxy.requests().empty());
    const std::string request = proxy.requests()[0];
    EXPECT_EQ(request.rfind("CONNECT service.invalid:443 HTTP/1.1\r\n", 0), 0u);
    EXPECT_NE(request.find("\r\nProxy-Authorization: Basic dXNlcjpwdw==\r\n"), std::string::npos);
}

// Far beyond the one-second limits below, far below the default 15 s.
constexpr auto hangBound = std::chrono::seconds(8);

// A server that accepts the connection but never answers ends the call within the time limit.
// Body, headers and status come back empty, responseCookies holds the cookies that were sent, and
// only one connection is made.
TEST(HttpRequestTimeout, ASilentServerEndsTheCallWithEmptyOutputs) {
    RawSocketServer server = RawSocketServer::silent();
    HttpRequestOptions options;
    options.method = 1;
    options.body = "a=1";
    options.cookies = "a=1";
    options.timeoutSeconds = 1;
    auto started = std::chrono::steady_clock::now();
    ByteBuffer body = sendHttpRequest(server.url("/"), options);
    EXPECT_LT(std::chrono::steady_clock::now() - started, hangBound);
    EXPECT_TRUE(body.empty());
    EXPECT_EQ(options.responseHeaders, "");
    EXPECT_EQ(options.status, 0);
    EXPECT_EQ(options.responseCookies, "a=1");
    EXPECT_EQ(server.connectionCount(), 1);
}

// With timeoutSeconds -1, the timeouts already set on a caller-supplied request object apply, so
// the call still ends well within hangBound.
TEST(HttpRequestTimeout, MinusOneKeepsTheRequestObjectsOwnTimeouts) {
    RawSocketServer server = RawSocketServer::silent();
    HttpRequestOptions options;
    options.requestObject = platform::HttpRequestObject::create();
    ASSERT_TRUE(options.requestObject);
    options.requestObject->setTimeouts(1000, 1000, 1000, 1000);
    options.timeoutSeconds = -1;
    auto started = std::chrono::steady_clock::now();
    sendHttpRequest(server.url("/"), options);
    EXPECT_LT(std::chrono::steady_clock::now() - started, hangBound);
    EXPECT_EQ(options.status, 0);
}

// Three HTTPS servers: one whose certificate comes from the test CA, one from an unknown issuer,
// and one whose name does not match; each answers POST /token with {}.
class HttpsTest : public ::testing::Test {
protected:
    static LoopbackServer::TlsFiles files(const std::filesystem::path& cert,
                                          const std::filesystem::path& key) {
        return {cert, key};
    }
    void SetUp() override {
        for (LoopbackServer* server : {&trusted, &untrusted, &wrongName})
            server->on("POST", "/token", [](const httplib::Request&, httplib::Response& response) {
                response.set_content("{}", "application/json");
            });
    }
    // Sets method and body on the caller's options, so the outputs can be read from them after the
    // call.
    ByteBuffer post(const LoopbackServer& server, HttpRequestOptions& options) {
        options.method = 1;
        options.body = "grant_type=client_credentials";
        return sendHttpRequest(server.url("/token"), options);
    }

    test::TempDirectory directory;
    test::TestCertificates certificates{directory};
    // Declared after directory and certificates, so the certificate files exist when the servers
    // are constructed.
    LoopbackServer trusted{files(certificates.serverCertFile(), certificates.serverKeyFile())};
    LoopbackServer untrusted{
        files(certificates.untrustedCertFile(), certificates.untrustedKeyFile())};
    LoopbackServer wrongName{
        files(certificates.wrongNameCertFile(), certificates.wrongNameKeyFile())};
};

// Trust in the server comes only from the extraCaFile given for this call.
TEST_F(HttpsTest, TheTestCaMakesTheServerTrusted) {
    HttpRequestOptions options;
    options.extraCaFile = certificates.caFile().string();
    EXPECT_EQ(text(post(trusted, options)), "{}");
    EXPECT_EQ(options.status, 200);
    EXPECT_NE(options.responseHeaders.find("Content-Type: application/json\r\n"),
              std::string::npos);
    EXPECT_EQ(trusted.requests().back().body, "grant_type=client_credentials");
}

// Each certificate failure gives empty outputs and status 0, and the server records no request, so
// no HTTP exchange took place.
TEST_F(HttpsTest, CertificateErrorsFailTheExchange) {
    struct Case {
        const char* name;
        const LoopbackServer& server;
        bool trustTestCa;
    } cases[] = {
        {"unknown issuer", untrusted, true},
        {"wrong host name", wrongName, true},
        {"test CA not trusted", trusted, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HttpRequestOptions options;
        if (c.trustTestCa)
            options.extraCaFile = certificates.caFile().string();
        EXPECT_TRUE(post(c.server, options).empty());
        EXPECT_EQ(options.responseHeaders, "");
        EXPECT_EQ(options.status, 0);
        EXPECT_EQ(c.server.requestCount(), 0u);
    }
}

} // namespace
} // namespace vocafen
