// sendHttpRequest against a bare libcurl POST of the same form to the same
// loopback server, a fresh handle per call in both: the routine's own cost
// (header completion, cookie handling, the request object) shows as the
// difference between the two.
#include "http/HttpRequest.h"
#include "support/LoopbackServer.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <memory>
#include <string>

namespace {

// The form body both benchmarks post, already URL-encoded and built once, so neither timed loop
// encodes anything.
const std::string form = "tex=%E4%BD%A0%E5%A5%BD&tok=24.abcdef&cuid=001122334455&ctp=1&lan=zh"
                         "&spd=5&pit=5&vol=5&per=0&aue=3";

// One loopback server for the whole process: the function-local statics start it and register the
// handler exactly once, on the first call, however many benchmarks ask for it.
vocafen::test::LoopbackServer& server() {
    static vocafen::test::LoopbackServer instance;
    static bool ready = [] {
        instance.on("POST", "/text2audio", [](const httplib::Request&, httplib::Response& r) {
            // Every answer is 4096 bytes, the size both loops check to tell a real exchange from a
            // failed one.
            r.set_content(std::string(4096, 'A'), "audio/mp3");
        });
        return true;
    }();
    (void)ready;
    return instance;
}

void BM_SendHttpRequest(benchmark::State& state) {
    const std::string url = server().url("/text2audio");
    for (auto _ : state) {
        vocafen::HttpRequestOptions options;
        options.method = 1;
        options.body = form;
        vocafen::ByteBuffer body = vocafen::sendHttpRequest(url, options);
        // A wrong size marks the run as errored instead of silently timing failed requests.
        if (body.size() != 4096)
            state.SkipWithError("no audio");
        benchmark::DoNotOptimize(body.data());
    }
}
// Real time rather than CPU time, because most of a request is spent waiting on the socket and the
// server thread, which the benchmark thread's CPU time would not count.
BENCHMARK(BM_SendHttpRequest)->UseRealTime();

// libcurl write callback: appends each chunk to the string given as CURLOPT_WRITEDATA; returning
// size * count tells libcurl the whole chunk was taken, and any other value aborts the transfer.
size_t collect(char* data, size_t size, size_t count, void* target) {
    auto& body = *static_cast<std::string*>(target);
    body.append(data, size * count);
    return size * count;
}

void BM_BareCurlPost(benchmark::State& state) {
    const std::string url = server().url("/text2audio");
    for (auto _ : state) {
        // A fresh handle per iteration, as the routine makes one per call; the deleter cleans it
        // up even when the transfer fails.
        std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(),
                                                                 &curl_easy_cleanup);
        std::string body;
        curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
        // An empty proxy makes libcurl ignore proxy environment variables, so the loopback request
        // always goes direct.
        curl_easy_setopt(curl.get(), CURLOPT_PROXY, "");
        curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, form.c_str());
        // The explicit size spares libcurl a strlen on the body.
        curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE, static_cast<long>(form.size()));
        curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, collect);
        curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &body);
        if (curl_easy_perform(curl.get()) != CURLE_OK || body.size() != 4096)
            state.SkipWithError("no audio");
        benchmark::DoNotOptimize(body.data());
    }
}
BENCHMARK(BM_BareCurlPost)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
