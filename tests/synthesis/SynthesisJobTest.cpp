/*
 * Runs SynthesisJob end to end against FakeSpeechService on a loopback port, with
 * RecordingHostView as the window and a real settings file in a temp run directory. Each test
 * arranges the session or the service, then calls run, which puts the text into the text box and
 * runs one job. The checks cover the token and synthesis request bodies the service received, the
 * files in the save folder, the message boxes shown and the text stored in the settings. Failure
 * outcomes share one parameterized test fed by kFailureCases; a silent server and an unset save
 * folder get tests of their own.
 */
#include "synthesis/SynthesisJob.h"

#include "app/HostView.h"
#include "app/SessionState.h"
#include "app/SettingsFile.h"
#include "platform/CodePage.h"
#include "support/FakeSpeechService.h"
#include "support/FileContent.h"
#include "support/RecordingHostView.h"
#include "support/TempDirectory.h"
#include "synthesis/DeviceIdentifier.h"

#include <QCoreApplication>
#include <chrono>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <regex>
#include <thread>

namespace vocafen {
namespace {

namespace fs = std::filesystem;
using test::FakeSpeechService;

// QCoreApplication keeps references to argc and argv, so they live in static storage for the whole
// run.
int applicationArgc = 1;
char applicationName[] = "test_synthesis";
char* applicationArgv[] = {applicationName, nullptr};

// A run directory with its settings file and a save folder, a session holding
// the service's keys, and the service itself on a loopback port.
struct SynthesisJobTest : ::testing::Test {
    // settings is built from runDirectory in the initializer list, which works because
    // runDirectory is declared earlier and so is constructed first.
    SynthesisJobTest() : settings(runDirectory.pathText()) {
        session.apiKey = FakeSpeechService::kApiKey;
        session.secretKey = FakeSpeechService::kSecretKey;
        // These values produce the default tail "&per=4&spd=5&pit=6&vol=15" that synthesisBody
        // expects.
        session.voiceId = 4;
        session.speed = "5";
        session.pitch = "6";
        session.volume = "15";
        session.saveDirectory = saveFolder().string();
        // The job writes into an existing folder; the SaveFolderDeleted case removes it again to
        // force a write failure.
        fs::create_directory(saveFolder());
    }

    fs::path saveFolder() const { return runDirectory.path() / "mp3"; }

    void run(const AnsiText& text) {
        // The job reads its text from the host's text box, so the box must hold it before the job
        // starts.
        host.setText(Control::编辑框_文本, text);
        SynthesisJob(host, session, settings, endpoints).run();
    }

    // The texts of the message boxes shown, each of which must offer OK alone.
    std::vector<AnsiText> shownMessages() const {
        // The last argument is the buttons choice, which describe() shows as "Ok" for an OK-only
        // box.
        for (const test::HostCall& call : host.callsTo("messageBox"))
            EXPECT_EQ(call.arguments.back(), "Ok") << call.describe();
        return host.messages();
    }

    AnsiText storedText() const { return settings.readSetting("文本"_ansi, "txt"); }
    std::vector<std::string> savedFiles() const { return test::directoryEntries(saveFolder()); }

    // cuid comes from deviceIdentifier on the machine running the test, so the expected body
    // matches on any host; the fields must appear in exactly this order.
    static std::string synthesisBody(const std::string& tex, const std::string& token,
                                     const std::string& tail = "&per=4&spd=5&pit=6&vol=15") {
        return "tex=" + tex + "&lan=zh&cuid=" + deviceIdentifier() + "&ctp=1&aue=3&tok=" + token +
               tail;
    }

    // Declared first, so it is constructed before the service and the job and destroyed after
    // them.
    QCoreApplication application{applicationArgc, applicationArgv}; // the script engine needs it
    FakeSpeechService service;
    // A copy, so a test can point the URLs elsewhere without touching the service.
    SynthesisEndpoints endpoints = service.endpoints();
    test::TempDirectory runDirectory;
    SettingsFile settings;
    SessionState session;
    test::RecordingHostView host;
};

// The text goes out as percent-escaped UTF-8 in which every byte is escaped, even the ASCII letter
// a, which becomes %61, and the space becomes '+'.
TEST_F(SynthesisJobTest, TurnsTheTextIntoAnMp3FileInTheSaveFolder) {
    run("你好 a"_ansi);

    const auto tokenRequests = service.tokenRequests();
    ASSERT_EQ(tokenRequests.size(), 1u);
    EXPECT_EQ(tokenRequests[0].body, std::string("grant_type=client_credentials&client_id=") +
                                         FakeSpeechService::kApiKey +
                                         "&client_secret=" + FakeSpeechService::kSecretKey);
    const auto synthesisRequests = service.synthesisRequests();
    ASSERT_EQ(synthesisRequests.size(), 1u);
    EXPECT_EQ(synthesisRequests[0].body,
              synthesisBody("%E4%BD%A0%E5%A5%BD+%61", FakeSpeechService::kAccessToken));

    const auto files = savedFiles();
    ASSERT_EQ(files.size(), 1u);
    // Exactly 13 digits followed by .mp3, nothing else.
    EXPECT_TRUE(std::regex_match(files[0], std::regex("[0-9]{13}\\.mp3"))) << files[0];
    const std::string bytes = test::readFileBytes(saveFolder() / files[0]);
    EXPECT_EQ(bytes, std::string(service.audio().begin(), service.audio().end()));

    EXPECT_EQ(shownMessages(), std::vector<AnsiText>{"MP3合成并写出成功！"_ansi});
    EXPECT_EQ(storedText(), "你好 a"_ansi);
}

// Empty speed, pitch and volume still appear as fields with nothing after '=', and an empty text
// overwrites the text stored earlier.
TEST_F(SynthesisJobTest, EmptyTextAndSettingsAreSentAsEmptyFields) {
    session.speed.clear();
    session.pitch.clear();
    session.volume.clear();
    settings.writeSetting("文本"_ansi, "txt", "旧文本"_ansi);

    run("");

    const auto synthesisRequests = service.synthesisRequests();
    ASSERT_EQ(synthesisRequests.size(), 1u);
    EXPECT_EQ(synthesisRequests[0].body,
              synthesisBody("", FakeSpeechService::kAccessToken, "&per=4&spd=&pit=&vol="));
    EXPECT_EQ(storedText(), "");
    EXPECT_EQ(shownMessages(), std::vector<AnsiText>{"MP3合成并写出成功！"_ansi});
}

TEST_F(SynthesisJobTest, TwoRunsWriteTwoFiles) {
    run("一"_ansi);
    // A short pause between the two runs; the test then requires the two file names to differ.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    run("二"_ansi);

    const auto files = savedFiles();
    ASSERT_EQ(files.size(), 2u);
    EXPECT_NE(files[0], files[1]);
    for (const std::string& file : files)
        EXPECT_EQ(test::readFileBytes(saveFolder() / file).size(), service.audio().size());
    EXPECT_EQ(shownMessages().size(), 2u);
}

// '&' and '=' inside keys, the speed and even the token the service hands back are escaped as %26
// and %3D, so none of them can start a new field or change an existing one.
TEST_F(SynthesisJobTest, FormValuesCannotAddOrChangeFields) {
    session.apiKey = "key&grant_type=password";
    session.secretKey = "secret=1";
    session.speed = "5&per=0";
    service.answerTokenRequestsWith("application/json",
                                    R"({"access_token":"24.abc&per=1","expires_in":2592000})");

    run("a");

    ASSERT_EQ(service.tokenRequests().size(), 1u);
    EXPECT_EQ(service.tokenRequests()[0].body,
              "grant_type=client_credentials&client_id=key%26grant_"
              "type%3Dpassword&client_secret=secret%3D1");
    ASSERT_EQ(service.synthesisRequests().size(), 1u);
    EXPECT_EQ(service.synthesisRequests()[0].body,
              synthesisBody("%61", "24.abc%26per%3D1", "&per=4&spd=5%26per%3D0&pit=6&vol=15"));
}

// A run that ends without an MP3 file: what the user is told, whether the
// synthesis request went out and with which token.
struct FailureCase {
    const char* name;
    std::function<void(SynthesisJobTest&)> arrange;
    const char* message; // UTF-8
    // The token expected in the synthesis request; empty when the job got no token and still sent
    // the request.
    std::string token;
};

const FailureCase kFailureCases[] = {
    {"WrongKeys", [](SynthesisJobTest& t) { t.session.secretKey = "wrong"; }, "合成失败！", ""},
    {"TokenTheServiceRefuses",
     [](SynthesisJobTest& t) {
         // The answer carries a token but no expires_in; the job still sends this token, and the
         // synthesis request is then the one that fails.
         t.service.answerTokenRequestsWith("application/json", R"({"access_token":"24.stale"})");
     },
     "合成失败！", "24.stale"},
    {"AudioTypeInOtherCase",
     [](SynthesisJobTest& t) { t.service.setAudioContentType("Audio/MP3"); }, "合成失败！",
     FakeSpeechService::kAccessToken},
    {"AudioCutShort", [](SynthesisJobTest& t) { t.service.dropAudioHalfway(); }, "合成失败！",
     FakeSpeechService::kAccessToken},
    // Run as script, this answer would yield the real token; it must not be run.
    {"TokenAnswerIsScript",
     [](SynthesisJobTest& t) {
         // kAccessToken + 3 skips the first three characters of the token, which the expression
         // would put back as "24.", so the job must not evaluate the answer.
         t.service.answerTokenRequestsWith("application/json",
                                           std::string(R"(({"access_token": "24." + ")") +
                                               (FakeSpeechService::kAccessToken + 3) + "\"})");
     },
     "合成失败！", ""},
    {"SaveFolderDeleted", [](SynthesisJobTest& t) { fs::remove(t.saveFolder()); }, "文件写出失败！",
     FakeSpeechService::kAccessToken},
};

// Prints only the case name, so gtest reports the case by name instead of dumping the struct's
// bytes.
void PrintTo(const FailureCase& failure, std::ostream* out) {
    *out << failure.name;
}

class SynthesisJobFailure : public SynthesisJobTest,
                            public ::testing::WithParamInterface<FailureCase> {};

TEST_P(SynthesisJobFailure, TellsTheUserOnceAndKeepsTheText) {
    // The case's changes must be made before run, since the job reads the session and the service
    // state while it runs.
    GetParam().arrange(*this);

    run("你好"_ansi);

    EXPECT_EQ(shownMessages(), std::vector<AnsiText>{platform::utf8ToAnsi(GetParam().message)});
    EXPECT_EQ(storedText(), "你好"_ansi);
    const auto synthesisRequests = service.synthesisRequests();
    ASSERT_EQ(synthesisRequests.size(), 1u);
    EXPECT_EQ(synthesisRequests[0].body, synthesisBody("%E4%BD%A0%E5%A5%BD", GetParam().token));
    // When the case removed the save folder there is nothing to list; otherwise the folder must be
    // empty.
    if (fs::exists(saveFolder())) {
        EXPECT_TRUE(savedFiles().empty());
    }
}

// The name generator turns each case into a test name suffix such as WrongKeys.
INSTANTIATE_TEST_SUITE_P(Outcomes, SynthesisJobFailure, ::testing::ValuesIn(kFailureCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SynthesisJobTest, ServiceThatNeverAnswersFailsTheRun) {
    test::HangUpServer silent;
    endpoints.tokenUrl = silent.url(FakeSpeechService::kTokenPath);
    endpoints.synthesisUrl = silent.url(FakeSpeechService::kSynthesisPath);

    run("你好"_ansi);

    // Two connections show that the job still sends the synthesis request after the token request
    // got no answer.
    EXPECT_EQ(silent.connectionCount(), 2); // both requests were tried
    EXPECT_EQ(shownMessages(), std::vector<AnsiText>{"合成失败！"_ansi});
    EXPECT_EQ(storedText(), "你好"_ansi);
    EXPECT_TRUE(savedFiles().empty());
}

// An unset save folder stops the job before any request and before the settings file is written,
// so that file does not exist afterwards.
TEST_F(SynthesisJobTest, WithoutSaveFolderNothingIsSent) {
    session.saveDirectory.clear();

    run("");

    EXPECT_EQ(shownMessages(), std::vector<AnsiText>{"请设置目录或重置默认！"_ansi});
    EXPECT_TRUE(service.tokenRequests().empty());
    EXPECT_TRUE(service.synthesisRequests().empty());
    EXPECT_FALSE(fs::exists(platform::ansiToUtf8(settings.settingsFilePath())));
}

} // namespace
} // namespace vocafen
