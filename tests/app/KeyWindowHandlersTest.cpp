/*
 * Tests KeyWindowHandlers against RecordingHostView and a settings file in a temporary directory.
 * Each test opens the window through openKeyWindow, which runs the created handler and then the
 * test's user actions while the recorded window is open. The tests pin down several rules. The
 * boxes start from the file, not the session. Saving stores the keys before asking, and closes the
 * window only on OK. Closing without saving stores nothing. The console button opens a web address
 * and leaves the window open.
 */
#include "app/KeyWindowHandlers.h"

#include "app/SessionState.h"
#include "app/SettingsFile.h"
#include "platform/CodePage.h"
#include "support/FileContent.h"
#include "support/RecordingHostView.h"
#include "support/TempDirectory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vocafen {
namespace {

using platform::utf8ToAnsi;
using test::RecordingHostView;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class KeyWindowHandlersTest : public ::testing::Test {
protected:
    // Converts the file's bytes to UTF-8 so HasSubstr can match them against plain string
    // literals.
    std::string iniText() const {
        return platform::ansiToUtf8(test::readFileBytes(run.path() / "配置.ini"));
    }

    // Opens the key window as the menu item does; `user` acts while it is open,
    // after its created handler has filled the boxes.
    void openKeyWindow(std::function<void()> user) {
        // This only registers the callback; showKeyWindow below runs it, so the callback must be
        // in place before showing.
        host.whileKeyWindowShown([this, user] {
            handlers.created();
            user();
        });
        host.showKeyWindow();
    }

    void typeKeys(const AnsiText& api, const AnsiText& secret) {
        host.userSetsText(Control::编辑框_API, api);
        host.userSetsText(Control::编辑框_Secret, secret);
    }

    test::TempDirectory run;
    // The settings file lives in the temporary run directory, whose path is passed in ANSI.
    SettingsFile settings{utf8ToAnsi(run.pathText())};
    RecordingHostView host;
    SessionState state;
    // Declared last, because it refers to host, state and settings, which must already be built.
    KeyWindowHandlers handlers{host, state, settings};
};

TEST_F(KeyWindowHandlersTest, BoxesStartFromTheFileNotTheSession) {
    settings.writeSetting("KEY", "APIKey", "file-api");
    // The session holds different keys, so the boxes showing the file's values proves where they
    // come from.
    state.apiKey = "session-api";
    state.secretKey = "session-secret";
    openKeyWindow([this] {
        EXPECT_EQ(host.text(Control::编辑框_API), "file-api");
        // SecretKey was never written to the file.
        EXPECT_EQ(host.text(Control::编辑框_Secret), "") << "a missing key shows empty";
    });
}

TEST_F(KeyWindowHandlersTest, SaveThenCancelStoresTheKeysAndKeepsTheWindowOpen) {
    // Answers are used in the order given: the first save gets Cancel (1), the second gets OK (0).
    host.answerMessageBox(1); // Cancel
    host.answerMessageBox(0); // OK
    openKeyWindow([this] {
        typeKeys(" api with blanks ", "secret");
        handlers.saveClicked();
        EXPECT_TRUE(host.keyWindowOpen());
        // The keys are in the file even though the answer was Cancel, and the leading and trailing
        // blanks are kept.
        EXPECT_THAT(iniText(), HasSubstr("APIKey= api with blanks \r\nSecretKey=secret\r\n"));
        EXPECT_EQ(state.apiKey, " api with blanks ");
        EXPECT_EQ(state.secretKey, "secret");

        typeKeys("second-api", "second-secret");
        handlers.saveClicked();
        EXPECT_FALSE(host.keyWindowOpen());
    });
    EXPECT_THAT(host.messages(), ElementsAre("是否保存？"_ansi, "是否保存？"_ansi));
    // Only the OK answer closed the window, so there is exactly one close.
    EXPECT_EQ(host.keyWindowCloseCount(), 1);
    EXPECT_EQ(settings.readSetting("KEY", "APIKey"), "second-api");
    EXPECT_EQ(settings.readSetting("KEY", "SecretKey"), "second-secret");
    EXPECT_EQ(state.apiKey, "second-api");
    EXPECT_EQ(state.secretKey, "second-secret");
}

TEST_F(KeyWindowHandlersTest, SaveStoresBeforeItAsksAndClosesOnOk) {
    openKeyWindow([this] {
        typeKeys("a", "s");
        host.forgetCalls();
        handlers.saveClicked();
    });
    // Each box is read twice and all four reads come before the question; closeKeyWindow comes
    // only after the OK.
    EXPECT_THAT(host.callLog(),
                ElementsAre("getText(编辑框_API) -> \"a\"", "getText(编辑框_API) -> \"a\"",
                            "getText(编辑框_Secret) -> \"s\"", "getText(编辑框_Secret) -> \"s\"",
                            "messageBox(\"是否保存？\", OkCancel) -> 0", "closeKeyWindow()"));
}

TEST_F(KeyWindowHandlersTest, SavingEmptyBoxesStoresEmptyKeys) {
    settings.writeSetting("KEY", "APIKey", "old-api");
    settings.writeSetting("KEY", "SecretKey", "old-secret");
    state.apiKey = "old-api";
    state.secretKey = "old-secret";
    openKeyWindow([this] {
        typeKeys("", "");
        handlers.saveClicked();
    });
    // Empty boxes overwrite the old keys with empty values rather than leaving them in place.
    EXPECT_THAT(iniText(), HasSubstr("[KEY]\r\nAPIKey=\r\nSecretKey=\r\n"));
    EXPECT_EQ(state.apiKey, "");
    EXPECT_EQ(state.secretKey, "");
    EXPECT_THAT(host.messages(), ElementsAre("是否保存？"_ansi));
}

TEST_F(KeyWindowHandlersTest, ClosingWithoutSavingStoresNothing) {
    settings.writeSetting("KEY", "APIKey", "old-api");
    const std::string fileBefore = iniText();
    // Typing alone, with no save, leaves the file unchanged and the session keys at their empty
    // defaults.
    openKeyWindow([this] { typeKeys("typed-api", "typed-secret"); });
    EXPECT_EQ(iniText(), fileBefore);
    EXPECT_EQ(state.apiKey, "");
    EXPECT_EQ(state.secretKey, "");
}

TEST_F(KeyWindowHandlersTest, ConsoleButtonOpensTheConsoleAndLeavesTheWindowOpen) {
    openKeyWindow([this] {
        handlers.consoleClicked();
        EXPECT_TRUE(host.keyWindowOpen());
    });
    EXPECT_THAT(host.openedWebAddresses(),
                ElementsAre("https://console.bce.baidu.com/ai/#/ai/speech/app/list"));
    // The console button never closes the key window.
    EXPECT_EQ(host.keyWindowCloseCount(), 0);
}

} // namespace
} // namespace vocafen
