// One synthesis run against the loopback service, next to its floor: the same
// two HTTPS POSTs made with bare libcurl easy calls. The ratio of the two times
// is what the job adds to its exchanges (script document, device lookup,
// settings write, file write, message).

#include "app/SessionState.h"
#include "app/SettingsFile.h"
#include "platform/CodePage.h"
#include "support/FakeSpeechService.h"
#include "support/RecordingHostView.h"
#include "support/TempDirectory.h"
#include "synthesis/DeviceIdentifier.h"
#include "synthesis/SynthesisJob.h"
#include "synthesis/TextEncoding.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <filesystem>
#include <memory>
#include <string>

namespace vocafen {
namespace {

using test::FakeSpeechService;

// Mixed multi-byte and ASCII text in the program's ANSI encoding, so the encoding path sees both
// kinds of character.
const AnsiText kText = "你好，欢迎使用语音合成。Hello from the benchmark."_ansi;

// Serves as both the write and the header callback: appends the chunk to the std::string behind
// target and returns size * count so libcurl keeps going.
std::size_t appendTo(char* data, std::size_t size, std::size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

// One POST the way a minimal client makes it: a fresh handle, the test CA, the
// form body; the answer's headers and body are collected.
bool barePost(const std::string& url, const std::string& caFile, const std::string& body,
              std::string& headers, std::string& answer) {
    // A null handle returns false before any option is set.
    std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl)
        return false;
    curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
    // The fake service's certificate is only verifiable with this extra CA file.
    curl_easy_setopt(curl.get(), CURLOPT_CAINFO, caFile.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    // A hung service fails the iteration after 15 seconds instead of stalling the run.
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT, 15L);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, appendTo);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &answer);
    curl_easy_setopt(curl.get(), CURLOPT_HEADERFUNCTION, appendTo);
    curl_easy_setopt(curl.get(), CURLOPT_HEADERDATA, &headers);
    return curl_easy_perform(curl.get()) == CURLE_OK;
}

void BM_TwoBarePosts(benchmark::State& state) {
    FakeSpeechService service;
    const SynthesisEndpoints endpoints = service.endpoints();
    // Both bodies are built once, outside the loop, so only the two exchanges are timed.
    const std::string tokenBody = std::string("grant_type=client_credentials&client_id=") +
                                  FakeSpeechService::kApiKey +
                                  "&client_secret=" + FakeSpeechService::kSecretKey;
    const std::string synthesisBody =
        "tex=" + urlEncode(kText, false, true) + "&lan=zh&cuid=" + deviceIdentifier() +
        "&ctp=1&aue=3&tok=" + FakeSpeechService::kAccessToken + "&per=0&spd=5&pit=5&vol=5";
    for (auto _ : state) {
        std::string headers;
        std::string answer;
        // A failure only marks the run as errored; the iteration still goes on to the second POST.
        if (!barePost(endpoints.tokenUrl, endpoints.extraCaFile, tokenBody, headers, answer))
            state.SkipWithError("token request failed");
        // Cleared so the size check below sees the synthesis answer alone, not the token answer
        // appended before it.
        headers.clear();
        answer.clear();
        if (!barePost(endpoints.synthesisUrl, endpoints.extraCaFile, synthesisBody, headers,
                      answer) ||
            answer.size() != service.audio().size())
            state.SkipWithError("synthesis request failed");
        benchmark::DoNotOptimize(answer.data());
    }
}
// At least three seconds of repetitions, since each iteration makes two TLS exchanges and one
// alone would give a noisy time.
BENCHMARK(BM_TwoBarePosts)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_SynthesisJob(benchmark::State& state) {
    int argc = 1;
    char name[] = "bench_synthesis";
    char* argv[] = {name, nullptr};
    // QCoreApplication keeps a reference to argc, so argc and argv are locals that outlive the
    // application object within this function.
    QCoreApplication application(argc, argv); // the script engine needs it

    FakeSpeechService service;
    test::TempDirectory runDirectory;
    const SettingsFile settings(runDirectory.pathText());
    SessionState session;
    session.apiKey = FakeSpeechService::kApiKey;
    session.secretKey = FakeSpeechService::kSecretKey;
    session.speed = session.pitch = session.volume = "5";
    session.saveDirectory = (runDirectory.path() / "mp3").string();
    // The job writes into this directory, so it has to exist before the first run.
    std::filesystem::create_directory(session.saveDirectory);

    test::RecordingHostView host;
    // The text the job reads from the host, the same on every iteration.
    host.setText(Control::编辑框_文本, kText);
    SynthesisJob job(host, session, settings, service.endpoints());
    // One job object serves every iteration, so its construction is not timed.
    for (auto _ : state)
        job.run();
    // Checked only after timing: any message other than the success text marks the whole run as
    // errored.
    for (const AnsiText& message : host.messages()) {
        if (message != "MP3合成并写出成功！"_ansi) {
            state.SkipWithError("the job failed");
            break;
        }
    }
}
BENCHMARK(BM_SynthesisJob)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace
} // namespace vocafen

BENCHMARK_MAIN();
