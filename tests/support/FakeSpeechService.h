#pragma once

#include "platform/TextTypes.h"
#include "support/LoopbackListener.h"
#include "support/LoopbackServer.h"
#include "support/TempDirectory.h"
#include "support/TestCertificates.h"
#include "synthesis/SynthesisJob.h"

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vocafen::test {

// The speech service on a loopback HTTPS server with its own test CA:
// - "/oauth/2.0/token" issues kAccessToken for the pair kApiKey / kSecretKey and
//   answers HTTP 401 with an "invalid_client" JSON error for any other pair;
// - "/text2audio" answers "Content-Type: audio/mp3" with audio() for that token
//   and "Content-Type: application/json" with an "err_no" error otherwise.
// The switches below make it misbehave the ways a real service or network can.
class FakeSpeechService {
public:
    static constexpr const char* kApiKey = "Gq1xV7sNc2kR9bWfYtLp3mZd";
    static constexpr const char* kSecretKey = "t8HnQe4JxP0aUv6LcR2sKw9yBz5MgDfE";
    static constexpr const char* kAccessToken =
        "24.6c5e1ff107f0e8bcef8c46d3424a0e78.2592000.1719999999.282335-35424216";
    static constexpr const char* kTokenPath = "/oauth/2.0/token";
    static constexpr const char* kSynthesisPath = "/text2audio";

    FakeSpeechService();

    // Both endpoints of this service, trusting its CA: what SynthesisJob takes.
    SynthesisEndpoints endpoints() const;
    // The MP3 bytes served for a good synthesis request.
    const ByteBuffer& audio() const { return audio_; }

    // From now on the token endpoint answers 200 with this body, whatever it is sent.
    void answerTokenRequestsWith(std::string contentType, std::string body);
    // From now on a good synthesis request is answered with this content type.
    void setAudioContentType(std::string contentType);
    // From now on a good synthesis request gets the audio headers and half the
    // bytes, then the connection drops.
    void dropAudioHalfway();

    std::vector<RecordedRequest> tokenRequests() const { return requestsTo(kTokenPath); }
    std::vector<RecordedRequest> synthesisRequests() const { return requestsTo(kSynthesisPath); }

private:
    void answerToken(const httplib::Request& request, httplib::Response& response);
    void answerSynthesis(const httplib::Request& request, httplib::Response& response);
    std::vector<RecordedRequest> requestsTo(const std::string& path) const;

    TempDirectory directory_;
    TestCertificates certificates_;
    ByteBuffer audio_;

    mutable std::mutex mutex_;
    std::string tokenContentType_;
    std::string tokenBody_;
    std::string audioContentType_ = "audio/mp3";
    bool dropAudio_ = false;

    LoopbackServer server_; // last: stops before the state its handlers use goes
};

// A port on 127.0.0.1 whose server takes each connection and closes it at once
// without a word: the service that never answers.
class HangUpServer {
public:
    HangUpServer();
    ~HangUpServer();
    HangUpServer(const HangUpServer&) = delete;
    HangUpServer& operator=(const HangUpServer&) = delete;

    std::string url(const std::string& path) const;
    int connectionCount() const;

private:
    LoopbackListener listener_{8};
    std::atomic<int> connections_{0};
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

} // namespace vocafen::test
