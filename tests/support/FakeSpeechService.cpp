#include "support/FakeSpeechService.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vocafen::test {
namespace {

// Something shaped like an MP3 file: an ID3 tag, then frames whose bytes cover
// every value, zero and 0xFF included, so a byte lost or changed shows.
ByteBuffer makeAudio() {
    // 10 header bytes, followed by 96 frames of 2 sync bytes plus 254 pattern bytes, for 24586
    // bytes in all.
    ByteBuffer bytes = {'I', 'D', '3', 4, 0, 0, 0, 0, 0, 0};
    for (int frame = 0; frame < 96; ++frame) {
        bytes.push_back(0xFF);
        bytes.push_back(0xF3);
        for (int i = 0; i < 254; ++i)
            bytes.push_back(static_cast<std::uint8_t>((frame * 31 + i) & 0xFF));
    }
    return bytes;
}

const char* const kInvalidClientAnswer =
    R"({"error":"invalid_client","error_description":"unknown client id"})";
const char* const kInvalidTokenAnswer =
    R"({"err_no":502,"err_msg":"access token invalid or no longer valid",)"
    R"("sn":"abcdef123456789012345678","idx":1})";

std::string tokenAnswer() {
    return std::string(
               R"({"refresh_token":"25.0f3c0b9d8e7a6c5b4a3f2e1d0c9b8a7f.315360000.2035000000.282335-35424216",)") +
           R"("expires_in":2592000,"session_key":"9mzdDZXu3dENp9wsn","access_token":")" +
           FakeSpeechService::kAccessToken +
           R"(","scope":"audio_tts_post brain_all_scope","session_secret":"2c820f8e658deb9388a033dd096b9e"})";
}

} // namespace

// `certificates_` is built from `directory_`, which is declared before it and so already exists.
FakeSpeechService::FakeSpeechService()
    : certificates_(directory_), audio_(makeAudio()),
      server_(
          LoopbackServer::TlsFiles{certificates_.serverCertFile(), certificates_.serverKeyFile()}) {
    // The handlers capture `this`. `server_` is declared last, so it is destroyed first and stops
    // before the state they read is gone.
    server_.on("POST", kTokenPath,
               [this](const httplib::Request& request, httplib::Response& response) {
                   answerToken(request, response);
               });
    server_.on("POST", kSynthesisPath,
               [this](const httplib::Request& request, httplib::Response& response) {
                   answerSynthesis(request, response);
               });
}

SynthesisEndpoints FakeSpeechService::endpoints() const {
    SynthesisEndpoints endpoints;
    endpoints.tokenUrl = server_.url(kTokenPath);
    endpoints.synthesisUrl = server_.url(kSynthesisPath);
    endpoints.extraCaFile = certificates_.caFile().string();
    return endpoints;
}

void FakeSpeechService::answerTokenRequestsWith(std::string contentType, std::string body) {
    std::lock_guard lock(mutex_);
    tokenContentType_ = std::move(contentType);
    tokenBody_ = std::move(body);
}

void FakeSpeechService::setAudioContentType(std::string contentType) {
    std::lock_guard lock(mutex_);
    audioContentType_ = std::move(contentType);
}

void FakeSpeechService::dropAudioHalfway() {
    std::lock_guard lock(mutex_);
    dropAudio_ = true;
}

void FakeSpeechService::answerToken(const httplib::Request& request, httplib::Response& response) {
    std::lock_guard lock(mutex_);
    // An override set by answerTokenRequestsWith wins over the credential check and keeps the
    // default status 200.
    if (!tokenContentType_.empty()) {
        response.set_content(tokenBody_, tokenContentType_.c_str());
        return;
    }
    // All three form parameters must match: the client-credentials grant with this service's key
    // pair.
    const bool known = request.get_param_value("grant_type") == "client_credentials" &&
                       request.get_param_value("client_id") == kApiKey &&
                       request.get_param_value("client_secret") == kSecretKey;
    if (!known) {
        response.status = 401;
        response.set_content(kInvalidClientAnswer, "application/json");
        return;
    }
    response.set_content(tokenAnswer(), "application/json");
}

void FakeSpeechService::answerSynthesis(const httplib::Request& request,
                                        httplib::Response& response) {
    std::lock_guard lock(mutex_);
    // A wrong or missing token still gets status 200, with a JSON error in place of audio.
    if (request.get_param_value("tok") != kAccessToken) {
        response.set_content(kInvalidTokenAnswer, "application/json");
        return;
    }
    if (!dropAudio_) {
        response.set_content(reinterpret_cast<const char*>(audio_.data()), audio_.size(),
                             audioContentType_.c_str());
        return;
    }
    // Announces every byte, delivers half, then gives up: a transfer cut short.
    const std::size_t half = audio_.size() / 2;
    // The announced length is the full size. The provider is first called at offset 0 and writes
    // half. On the next call, at offset 12293, it returns false, so the body ends before the
    // announced length.
    response.set_content_provider(
        audio_.size(), audioContentType_.c_str(),
        [this, half](std::size_t offset, std::size_t, httplib::DataSink& sink) {
            if (offset >= half)
                return false;
            sink.write(reinterpret_cast<const char*>(audio_.data()), half);
            return true;
        });
}

// Keeps only requests whose path equals `path` exactly, in the order the server gives them.
std::vector<RecordedRequest> FakeSpeechService::requestsTo(const std::string& path) const {
    std::vector<RecordedRequest> matching;
    for (RecordedRequest& request : server_.requests()) {
        if (request.path == path)
            matching.push_back(std::move(request));
    }
    return matching;
}

HangUpServer::HangUpServer() {
    thread_ = std::thread([this] {
        while (!stopping_) {
            pollfd waiting{listener_.descriptor(), POLLIN, 0};
            // The 50 ms timeout makes the loop check `stopping_` at least that often, so the
            // destructor's join waits no longer than about one interval.
            if (::poll(&waiting, 1, 50) <= 0)
                continue;
            // The count rises before the close, so a client that sees the hang-up also sees it
            // counted.
            const int connection = ::accept(listener_.descriptor(), nullptr, nullptr);
            if (connection >= 0) {
                ++connections_;
                ::close(connection);
            }
        }
    });
}

HangUpServer::~HangUpServer() {
    // The flag is set before the join, or the thread would never leave its loop.
    stopping_ = true;
    thread_.join();
}

std::string HangUpServer::url(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(listener_.port()) + path;
}

int HangUpServer::connectionCount() const {
    return connections_;
}

} // namespace vocafen::test
