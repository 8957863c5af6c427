#include "platform/ScriptEngine.h"
#include "scriptjson/HelperScript.h"
#include "scriptjson/ScriptJsonDocument.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace vocafen {
namespace {

const AnsiText kTokenAnswer =
    R"({"access_token":"24.6c5e1ff107f0e8bcef8c46d3424a0e78.2592000.1597935417.282335-)"
    R"(21493520","expires_in":2592000,"refresh_token":"25.0c5e1ff107f0e8bcef8c46d3424a0e78.)"
    R"(315360000.1910703417.282335-21493520","scope":"audio_voice_assistant_get )"
    R"(audio_tts_post public brain_all_scope wise_adapt lebo_resource_base )"
    R"(lightservice_public hetu_basic lightcms_map_poi kaidian_kaidian )"
    R"(ApsMisTest_Test\u6743\u9650 vis-classify_flower lpq_\u5f00\u653e )"
    R"(cop_helloScope ApsMis_fangdi_permission smartapp_snsapi_base iop_autocar )"
    R"(oauth_tp_app smartapp_smart_game_openapi oauth_sessionkey smartapp_swanid_verify )"
    R"(smartapp_opensource_openapi smartapp_opensource_recapi fake_face_detect_\u5f00\u653e)"
    R"(Scope vis-ocr_\u865a\u62df\u4eba\u7269\u52a9\u7406 idl-video_\u865a\u62df\u4eba\u7269)"
    R"(\u52a9\u7406","session_key":"9mzdWEzXAidQ2ZLrkgKQ0QvSKN6ZQBNRm3Rfxj3fF5U0+CIM3lO)"
    R"(TsYRvyDqSnnzhtkxEnMFpB3R6eP6aRnXkVeU3yWp8fM6jAA==","session_secret":)"
    R"("a5d8a5e27e7a37c64d6a7f8f2bd1d6d1"})";

// What the synthesis job does with the token answer: a load, which makes a
// fresh engine, then the token read back.
void loadTokenAnswer(benchmark::State& state) {
    ScriptJsonDocument document;
    for (auto _ : state) {
        const bool loaded = document.load(kTokenAnswer);
        AnsiText token = document.jsonText("access_token");
        benchmark::DoNotOptimize(loaded);
        benchmark::DoNotOptimize(token);
    }
}
BENCHMARK(loadTokenAnswer)->Unit(benchmark::kMicrosecond);

// The part of a load spent making a bare engine.
void createEngine(benchmark::State& state) {
    for (auto _ : state) {
        auto engine = platform::ScriptEngine::create();
        benchmark::DoNotOptimize(engine);
    }
}
BENCHMARK(createEngine)->Unit(benchmark::kMicrosecond);

// A bare engine running its first, trivial request.
void firstRequest(benchmark::State& state) {
    for (auto _ : state) {
        auto engine = platform::ScriptEngine::create();
        engine->eval("var da = {}");
        benchmark::DoNotOptimize(engine);
    }
}
BENCHMARK(firstRequest)->Unit(benchmark::kMicrosecond);

// A bare engine plus the helper script and the document's globals: all of a
// load's set-up, without the answer itself.
void setUpEngine(benchmark::State& state) {
    for (auto _ : state) {
        auto engine = platform::ScriptEngine::create();
        engine->addCode(AnsiText(helperScript()));
        engine->eval("var da = {}, str_Code = String.fromCharCode(9216), str_reg = new "
                     "RegExp(str_Code, 'g')");
        benchmark::DoNotOptimize(engine);
    }
}
BENCHMARK(setUpEngine)->Unit(benchmark::kMicrosecond);

// The check the synthesis job makes before it loads the answer.
void checkTokenAnswerIsJson(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::isWellFormedJson(kTokenAnswer));
}
BENCHMARK(checkTokenAnswerIsJson)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace vocafen

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
