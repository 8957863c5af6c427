/*
 * Performs one HTTP exchange through a platform request object. The method index picks the verb,
 * and the options set timeouts, proxy, redirects and trust. The caller's header text is completed
 * with defaults, normalised and sent line by line. After sending, the response body, headers and
 * status are read back into the options, and Set-Cookie lines are collected into a cookie text
 * that can be merged into the caller's cookies.
 */
#include "http/HttpRequest.h"

#include "http/Base64.h"
#include "http/CookieUtils.h"
#include "http/HeaderUtils.h"
#include "http/TextSearch.h"
#include "platform/HttpRequestObject.h"

#include <algorithm>
#include <array>
#include <climits>

namespace vocafen {

namespace {

constexpr std::array<const char*, 8> verbs = {"GET",     "POST",   "HEAD",  "PUT",
                                              "OPTIONS", "DELETE", "TRACE", "CONNECT"};
// Index of "POST" in verbs; only that method gets a default Content-Type.
constexpr int postMethod = 1;

struct DefaultHeader {
    const char* searched;
    const char* appended;
    bool followedByUrl = false;
};

// Appends each default header whose name the text lacks (searched anywhere,
// ignoring case), in this order.
AnsiText completedHeaders(AnsiText text, const AnsiText& url, int method) {
    const DefaultHeader defaults[] = {
        {"Accept:", "\r\nAccept: */*"},
        {"Referer:", "\r\nReferer: ", true},
        {"Accept-Language:", "\r\nAccept-Language: zh-cn"},
        {"User-Agent:", "\r\nUser-Agent: Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)"},
    };
    for (const DefaultHeader& header : defaults) {
        if (containsIgnoringCase(text, header.searched))
            continue;
        text += header.appended;
        if (header.followedByUrl)
            text += url;
    }
    if (method == postMethod && !containsIgnoringCase(text, "Content-Type:"))
        text += "\r\nContent-Type: application/x-www-form-urlencoded";
    return text;
}

// The cookies of the response's "Set-Cookie: " lines (exact case), each
// cut at its first ";" and trimmed, joined by "; ".
AnsiText collectedCookies(const AnsiText& responseHeaders) {
    AnsiText cookies;
    for (const AnsiText& line : splitText(responseHeaders, "\r\n")) {
        // textBefore finds the first ": ", so only lines whose name is exactly "Set-Cookie" count;
        // "set-cookie: a=1" is skipped.
        if (textBefore(line, ": ") != "Set-Cookie")
            continue;
        // With a ";" the value runs from "Set-Cookie:" to the first ";", which drops attributes
        // such as a path. Without one the prefix is simply removed, so "Set-Cookie: id=7" yields
        // "id=7" after trimming.
        AnsiText cookie = line.find(';') != AnsiText::npos
                              ? textBetween(line, "Set-Cookie:", ";")
                              : removeAllIgnoringCase(line, "Set-Cookie:");
        cookies += trimSpaces(cookie) + "; ";
    }
    if (cookies.ends_with("; "))
        cookies = dropLastBytes(cookies, 2);
    return cookies;
}

} // namespace

ByteBuffer sendHttpRequest(const AnsiText& url, HttpRequestOptions& options) {
    // The Windows original initialised COM around each request; libcurl needs
    // nothing per call (its one-time global set-up lives in the request object).
    int method = options.method < 0 || options.method > 7 ? 0 : options.method;
    // Methods outside 0 to 7 fall back to index 0, which is GET.
    AnsiText verb = verbs[static_cast<std::size_t>(method)];

    // A caller-supplied object is reused; otherwise a new one is made, and if that fails an empty
    // body is returned before anything is sent.
    std::shared_ptr<platform::HttpRequestObject> request =
        options.requestObject ? options.requestObject : platform::HttpRequestObject::create();
    if (!request)
        return {};

    // -1 leaves the object's own timeouts. Zero or below means 15 seconds, and 30 means 30000 ms
    // for all four timeouts.
    if (options.timeoutSeconds != -1) {
        // Beyond about 24 days the milliseconds no longer fit; hold them there.
        long long wanted = options.timeoutSeconds <= 0 ? 15000LL : options.timeoutSeconds * 1000LL;
        int timeoutMs = static_cast<int>(std::min<long long>(wanted, INT_MAX));
        request->setTimeouts(timeoutMs, timeoutMs, timeoutMs, timeoutMs);
    }
    if (!options.proxy.empty())
        request->setProxy(options.proxy);
    request->open(verb, url);

    if (options.noRedirects)
        request->setFollowRedirects(false);
    // Server certificates are always verified; tests add their own CA.
    if (!options.extraCaFile.empty())
        request->setExtraTrustedCaFile(options.extraCaFile);

    AnsiText headerText = options.headers;
    if (options.completeHeaders)
        headerText = completedHeaders(std::move(headerText), url, method);
    if (options.normaliseHeaderNames)
        headerText = canonicalHeaderCase(headerText);

    // Credentials apply only when both a proxy and a proxy user are set; target 1 also sends a
    // Basic Proxy-Authorization header built from "user:password".
    if (!options.proxy.empty() && !options.proxyUser.empty()) {
        request->setCredentials(options.proxyUser, options.proxyPassword,
                                options.credentialsTarget);
        if (options.credentialsTarget == 1) {
            AnsiText pair = options.proxyUser + ":" + options.proxyPassword;
            request->setRequestHeader("Proxy-Authorization",
                                      "Basic " +
                                          base64Encode(ByteBuffer(pair.begin(), pair.end())));
        }
    }

    if (options.cookies) {
        AnsiText& cookies = *options.cookies;
        // A "Cookie:" prefix in any case is stripped; an empty but present cookie text still sends
        // an empty Cookie header.
        if (!cookies.empty() && containsIgnoringCase(cookies, "Cookie:"))
            cookies = removeAllIgnoringCase(cookies, "Cookie:");
        request->setRequestHeader("Cookie", cookies);
    }

    for (const AnsiText& line : splitText(headerText, "\r\n")) {
        if (line.empty())
            continue;
        AnsiText name = headerName(line);
        AnsiText value = headerValue(line);
        // Only the exact pair "Connection: keep-alive" is dropped; other Connection values pass
        // through.
        if (name == "Connection" && value == "keep-alive")
            continue;
        request->setRequestHeader(name, value);
    }

    // A non-empty byte body takes precedence over the text body.
    if (!options.byteBody.empty())
        request->send(options.byteBody);
    else
        request->send(options.body);

    ByteBuffer result = request->responseBody();
    options.responseHeaders = request->allResponseHeaders();
    options.status = request->status();

    options.responseCookies = collectedCookies(options.responseHeaders);
    // When merging, the caller's cookies are replaced by the merged text, and responseCookies
    // holds that same text rather than only the new cookies.
    if (options.mergeCookies && options.cookies)
        options.responseCookies = mergeCookieTexts(*options.cookies, options.responseCookies);
    return result;
}

} // namespace vocafen
