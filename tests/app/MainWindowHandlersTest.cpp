/*
 * Tests MainWindowHandlers against RecordingHostView, a settings file in a temporary directory
 * and, for synthesis, a fake speech service. startWindow runs the created event and clears the
 * call log, so each test sees only the calls of its own actions. The tests cover several
 * behaviours. On a first start, synthesis is refused until a directory exists. Reset sets the
 * default mp3 folder. The sliders and the voice list store what the user picks. The folder
 * chooser's answer is stored even when it is empty.
 */
#include "app/MainWindowHandlers.h"

#include "app/SessionState.h"
#include "app/SettingsFile.h"
#include "platform/CodePage.h"
#include "support/FakeSpeechService.h"
#include "support/FileContent.h"
#include "support/RecordingHostView.h"
#include "support/TempDirectory.h"

#include <QCoreApplication>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vocafen {
namespace {

using platform::utf8ToAnsi;
using test::RecordingHostView;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class MainWindowHandlersTest : public ::testing::Test {
protected:
    // The settings file as UTF-8 text.
    std::string iniText() const {
        return platform::ansiToUtf8(test::readFileBytes(run.path() / "配置.ini"));
    }
    // The default save directory that resetClicked sets: the run directory plus "/mp3".
    AnsiText mp3Folder() const { return utf8ToAnsi(run.pathText() + "/mp3"); }

    // The window as the entry leaves it: created, nothing recorded yet.
    void startWindow() {
        handlers.created();
        host.forgetCalls();
    }

    test::TempDirectory run;
    SettingsFile settings{utf8ToAnsi(run.pathText())};
    RecordingHostView host;
    SessionState state;
    MainWindowHandlers handlers{host, state, settings};
};

TEST_F(MainWindowHandlersTest, CreatedLoadsTheSettingsThenOpensTheStartPage) {
    handlers.created();
    // The stored voice position defaults to 0, which maps to voice id 1.
    EXPECT_EQ(state.voiceId, 1);
    EXPECT_THAT(iniText(), HasSubstr("音库=0\r\n"));
    // Opening the start page is the last thing created does.
    EXPECT_EQ(host.callLog().back(), "openWebAddress(\"ai.baidu.com\")");
    EXPECT_THAT(host.openedWebAddresses(), ElementsAre("ai.baidu.com"));
}

TEST_F(MainWindowHandlersTest, FirstStartRefusesToSynthesiseUntilReset) {
    startWindow();
    const std::string fileBefore = iniText();
    host.userSetsText(Control::编辑框_文本, "hello");

    handlers.synthesiseClicked();

    // The only call is the message box, so the refusal comes before the text is even read.
    EXPECT_THAT(host.callLog(), ElementsAre("messageBox(\"请设置目录或重置默认！\", Ok) -> 0"));
    EXPECT_EQ(iniText(), fileBefore) << "nothing is stored, not even the text";

    handlers.resetClicked();
    EXPECT_EQ(host.text(Control::编辑框_保存路径), mp3Folder());
    EXPECT_EQ(state.saveDirectory, mp3Folder());
}

TEST_F(MainWindowHandlersTest, AfterResetSynthesiseRunsTheJobToAnMp3File) {
    int argc = 1;
    char name[] = "test_app";
    char* argv[] = {name, nullptr};
    const QCoreApplication application(argc, argv); // the job's script engine needs one
    test::FakeSpeechService service;
    // A separate handlers object wired to the fake service's endpoints; the fixture's handlers is
    // unused in this test.
    MainWindowHandlers window{host, state, settings, service.endpoints()};
    settings.writeSetting("KEY", "APIKey", test::FakeSpeechService::kApiKey);
    settings.writeSetting("KEY", "SecretKey", test::FakeSpeechService::kSecretKey);
    window.created();
    window.resetClicked();
    host.userSetsText(Control::编辑框_文本, "你好"_ansi);

    window.synthesiseClicked();

    EXPECT_THAT(host.messages(), ElementsAre("MP3合成并写出成功！"_ansi));
    EXPECT_EQ(service.tokenRequests().size(), 1u);
    ASSERT_EQ(service.synthesisRequests().size(), 1u);
    // per=1 is the id for voice position 0, and spd, pit and vol are the slider defaults 5, 5 and
    // 9.
    EXPECT_THAT(service.synthesisRequests()[0].body, HasSubstr("&per=1&spd=5&pit=5&vol=9"));
    const std::vector<std::string> files = test::directoryEntries(run.path() / "mp3");
    ASSERT_EQ(files.size(), 1u);
    const std::string written = test::readFileBytes(run.path() / "mp3" / files[0]);
    EXPECT_EQ(written, std::string(service.audio().begin(), service.audio().end()));
    // A successful synthesis also stores the text under section 文本, key txt.
    EXPECT_EQ(settings.readSetting("文本"_ansi, "txt"), "你好"_ansi);
}

TEST_F(MainWindowHandlersTest, FolderChooserResultIsStoredEvenWhenCancelled) {
    const struct {
        const char* name;
        std::optional<AnsiText> chosen; // none: the user cancels
        AnsiText stored;
    } cases[] = {
        {"chosen", "/home/用户/音频"_ansi, "/home/用户/音频"_ansi},
        {"cancelled", std::nullopt, ""},
    };
    // All cases share one fixture, so each case starts the window again and then resets it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startWindow();
        // Resetting first gives the case a directory that the chooser's answer then replaces.
        handlers.resetClicked();
        host.forgetCalls();
        if (c.chosen)
            host.answerFolderChoice(*c.chosen);

        handlers.changeDirectoryClicked();

        const std::string shown = platform::ansiToUtf8(c.stored);
        // Order: browse, show the answer in the path box, read it back. What is stored comes from
        // the box, and a cancelled dialog stores an empty path.
        EXPECT_THAT(host.callLog(),
                    ElementsAre("browseForFolder(\"更改保存目录\") -> \"" + shown + "\"",
                                "setText(编辑框_保存路径, \"" + shown + "\")",
                                "getText(编辑框_保存路径) -> \"" + shown + "\""));
        EXPECT_EQ(state.saveDirectory, c.stored);
        EXPECT_THAT(iniText(), HasSubstr("目录=" + shown + "\r\n"));
    }
    // With the directory gone, "合成" asks for one again.
    host.forgetCalls();
    // The last case stored an empty directory, so synthesis is refused again.
    handlers.synthesiseClicked();
    EXPECT_THAT(host.messages(), ElementsAre("请设置目录或重置默认！"_ansi));
}

TEST_F(MainWindowHandlersTest, EachSliderStoresItsPositionAndShowsIt) {
    const struct {
        Control slider;
        void (MainWindowHandlers::*changed)();
        const char* key;
        AnsiText SessionState::*field;
        Control label;
    } sliders[] = {
        {Control::滑块条_语速, &MainWindowHandlers::speedChanged, "语速", &SessionState::speed,
         Control::标签_语速},
        {Control::滑块条_语调, &MainWindowHandlers::pitchChanged, "语调", &SessionState::pitch,
         Control::标签_语调},
        {Control::滑块条_音量, &MainWindowHandlers::volumeChanged, "音量", &SessionState::volume,
         Control::标签_音量},
    };
    startWindow();
    for (const auto& s : sliders) {
        SCOPED_TRACE(s.key);
        // 12 lies inside the slider range of 1 to 15.
        host.userMovesSlider(s.slider, 12);
        (handlers.*s.changed)();
        EXPECT_THAT(iniText(), HasSubstr(std::string(s.key) + "=12\r\n"));
        EXPECT_EQ(state.*s.field, "12");
        EXPECT_EQ(host.text(s.label), "12");
        // Each slider is stored in section API under its own key name.
        EXPECT_EQ(settings.readSetting("API", utf8ToAnsi(s.key)), "12");
    }
    // The other settings kept their defaults.
    EXPECT_THAT(iniText(), HasSubstr("音库=0\r\n"));
}

TEST_F(MainWindowHandlersTest, ChoosingAVoiceStoresItsPositionAndId) {
    startWindow();
    host.userSelectsItem(Control::组合框_语音库, 6); // 度博文
    handlers.voiceChanged();
    EXPECT_EQ(settings.readSetting("API", "音库"_ansi), "6");
    EXPECT_EQ(state.voiceIndex, "6");
    // Position 6 maps to id 106 and position 1 to id 0, so an id is not derived from its position.
    EXPECT_EQ(state.voiceId, 106);

    host.userSelectsItem(Control::组合框_语音库, 1); // 度小美: id 0 is a voice too
    handlers.voiceChanged();
    EXPECT_EQ(state.voiceIndex, "1");
    EXPECT_EQ(state.voiceId, 0);
}

TEST_F(MainWindowHandlersTest, OpenButtonShowsTheSaveDirectoryWhateverItHolds) {
    startWindow();
    handlers.openFolderClicked(); // first start: nothing set yet
    handlers.resetClicked();
    handlers.openFolderClicked();
    // The empty directory of a first start is still passed on; QtHostView's openFolder ignores an
    // empty one.
    EXPECT_THAT(host.openedFolders(), ElementsAre("", mp3Folder()));
}

TEST_F(MainWindowHandlersTest, ResetEmptiesTheTextAndKeepsTheKeys) {
    settings.writeSetting("KEY", "APIKey", "kept-api");
    settings.writeSetting("文本"_ansi, "txt", "old text");
    startWindow();
    EXPECT_EQ(host.text(Control::编辑框_文本), "old text");

    handlers.resetClicked();

    EXPECT_EQ(host.text(Control::编辑框_文本), "");
    // Reset empties the stored text as well as the box.
    EXPECT_THAT(iniText(), HasSubstr("txt=\r\n"));
    EXPECT_EQ(settings.readSetting("KEY", "APIKey"), "kept-api");
    EXPECT_EQ(state.apiKey, "kept-api");
}

TEST_F(MainWindowHandlersTest, MenuItemShowsTheKeyWindow) {
    startWindow();
    handlers.keySettingsChosen();
    EXPECT_EQ(host.keyWindowShowCount(), 1);
    // Choosing the menu item makes no call other than showing the key window.
    EXPECT_THAT(host.callLog(), ElementsAre("showKeyWindow()"));
}

} // namespace
} // namespace vocafen
