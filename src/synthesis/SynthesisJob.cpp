#include "synthesis/SynthesisJob.h"

#include "app/HostView.h"
#include "app/SessionState.h"
#include "app/SettingsFile.h"
#include "http/HttpRequest.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/ScriptEngine.h"
#include "scriptjson/ScriptJsonDocument.h"
#include "synthesis/DeviceIdentifier.h"
#include "synthesis/TextEncoding.h"
#include "synthesis/TimestampName.h"

#include <string>

namespace vocafen {
namespace {

constexpr int kPost = 1;

// A form field value: unreserved characters pass unchanged, so keys, tokens and
// numbers go out as they are, while "&", "=" and the like cannot make new fields.
AnsiText formValue(const AnsiText& value) {
    return urlEncode(value, /*keepUnreserved=*/true);
}

AnsiText tokenRequestBody(const SessionState& state) {
    return "grant_type=client_credentials&client_id=" + formValue(state.apiKey) +
           "&client_secret=" + formValue(state.secretKey);
}

AnsiText synthesisRequestBody(const AnsiText& encodedText, const AnsiText& deviceId,
                              const AnsiText& token, const SessionState& state) {
    return "tex=" + encodedText + "&lan=zh&cuid=" + formValue(deviceId) +
           "&ctp=1&aue=3&tok=" + formValue(token) +
           "&per=" + formValue(std::to_string(state.voiceId)) + "&spd=" + formValue(state.speed) +
           "&pit=" + formValue(state.pitch) + "&vol=" + formValue(state.volume);
}

// The access token of the token answer, without its quotation marks; empty when
// the answer holds none. Only a well-formed JSON answer reaches the script
// engine: the network never gets to run script here.
AnsiText accessToken(const ByteBuffer& answer) {
    const AnsiText answerText(answer.begin(), answer.end());
    if (!platform::isWellFormedJson(answerText))
        return {};
    ScriptJsonDocument document;
    document.load(answerText);
    return dropTrailingCharacters(dropLeadingCharacters(document.jsonText("access_token"), 1), 1);
}

} // namespace

SynthesisJob::SynthesisJob(HostView& host, SessionState& state, const SettingsFile& settings,
                           SynthesisEndpoints endpoints)
    : host_(host), state_(state), settings_(settings), endpoints_(std::move(endpoints)) {}

void SynthesisJob::run() {
    // Without a folder nothing is sent and nothing stored: the user is asked to
    // choose one or to reset the settings.
    if (state_.saveDirectory.empty()) {
        host_.messageBox("请设置目录或重置默认！"_ansi, MessageButtons::Ok);
        return;
    }

    HttpRequestOptions tokenRequest;
    tokenRequest.method = kPost;
    tokenRequest.body = tokenRequestBody(state_);
    tokenRequest.extraCaFile = endpoints_.extraCaFile;
    const AnsiText token = accessToken(sendHttpRequest(endpoints_.tokenUrl, tokenRequest));

    // The text is kept even when the synthesis fails, so the user can try again.
    const AnsiText text = host_.getText(Control::编辑框_文本);
    settings_.writeSetting(settingkeys::text(), text);

    HttpRequestOptions synthesisRequest;
    synthesisRequest.method = kPost;
    synthesisRequest.body =
        synthesisRequestBody(urlEncode(text, false, true), deviceIdentifier(), token, state_);
    synthesisRequest.extraCaFile = endpoints_.extraCaFile;
    const ByteBuffer audio = sendHttpRequest(endpoints_.synthesisUrl, synthesisRequest);

    // The service answers errors as JSON; only an audio answer is written.
    if (findText(synthesisRequest.responseHeaders, "audio/mp3") == -1) {
        host_.messageBox("合成失败！"_ansi, MessageButtons::Ok);
        return;
    }

    const AnsiText path = state_.saveDirectory + "/" + timestampName() + ".mp3";
    const bool written = platform::writeFileAtomically(path, audio);
    host_.messageBox(written ? "MP3合成并写出成功！"_ansi : "文件写出失败！"_ansi,
                     MessageButtons::Ok);
}

} // namespace vocafen
