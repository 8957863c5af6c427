/*
 * Drives the API key window through the main window's menu action, answering its modal dialogs
 * with a ModalScript, and checks what reaches the settings file and the session state. Before each
 * test the fixture stores a pair of keys, so the text the window first shows can be compared with
 * them. Every test queues its dialog steps before triggering the action, because the window runs
 * modally and the trigger returns only after every dialog has closed.
 */
#include "ui/KeyWindow.h"

#include "ModalScript.h"
#include "WindowFixture.h"

#include <QAction>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace vocafen::test {
namespace {

class KeyWindowTest : public WindowTest {
protected:
    void SetUp() override {
        loadAndShow();
        // Written after loading, so these are the values in the file when the key window opens and
        // reads it.
        settings.writeSetting("KEY", "APIKey", "stored-api");
        settings.writeSetting("KEY", "SecretKey", "stored-secret");
    }

    // Chooses "API Key设置" and runs the script while the key window is open;
    // returns once it has been closed.
    void openKeyWindow(ModalScript& script) {
        // Returns only after the modal key window has closed; the script's steps run during that
        // wait.
        window->keySettingsAction().trigger();
        EXPECT_TRUE(script.finished());
        // No key window is left behind once it has closed.
        EXPECT_EQ(host().keyWindow(), nullptr);
    }

    static void typeKeys(ui::KeyWindow& keys, const QString& api, const QString& secret) {
        keys.apiKeyBox().setText(api);
        keys.secretKeyBox().setText(secret);
    }
};

// Saving stores both keys in the file and in state before asking the confirmation question. Cancel
// on that question leaves the key window open for another edit, and OK closes it. The console
// button opens a second URL after the start page.
TEST_F(KeyWindowTest, SaveStoresBothKeysAndCancelKeepsTheWindowOpen) {
    QString apiShown;
    QString secretShown;
    QString question;
    bool modal = false;
    ModalScript script;
    script
        .then<ui::KeyWindow>([&](ui::KeyWindow& keys) {
            modal = keys.isModal();
            apiShown = keys.apiKeyBox().text();
            secretShown = keys.secretKeyBox().text();
            typeKeys(keys, QStringLiteral(" new-api "), QStringLiteral("new-secret"));
            keys.saveButton().click();
        })
        .then<QMessageBox>([&](QMessageBox& box) {
            question = box.text();
            // Both keys are stored before the question is answered.
            EXPECT_NE(settingsText().find("APIKey= new-api \r\n"), std::string::npos);
            EXPECT_EQ(state.apiKey, " new-api ");
            EXPECT_EQ(state.secretKey, "new-secret");
            box.button(QMessageBox::Cancel)->click();
        })
        .then<ui::KeyWindow>([&](ui::KeyWindow& keys) {
            EXPECT_TRUE(keys.isVisible());
            keys.consoleButton().click();
            typeKeys(keys, QStringLiteral("second-api"), QStringLiteral("second-secret"));
            keys.saveButton().click();
        })
        .then<QMessageBox>([](QMessageBox& box) { box.button(QMessageBox::Ok)->click(); });
    openKeyWindow(script);

    EXPECT_TRUE(modal);
    EXPECT_EQ(apiShown, QStringLiteral("stored-api"));
    EXPECT_EQ(secretShown, QStringLiteral("stored-secret"));
    EXPECT_EQ(question, QStringLiteral("是否保存？"));
    EXPECT_EQ(settings.readSetting("KEY", "APIKey"), "second-api");
    EXPECT_EQ(settings.readSetting("KEY", "SecretKey"), "second-secret");
    EXPECT_EQ(state.apiKey, "second-api");
    EXPECT_EQ(state.secretKey, "second-secret");
    ASSERT_EQ(urls.opened().size(), 2); // the start page, then the console
    EXPECT_EQ(urls.opened()[1],
              QUrl(QStringLiteral("https://console.bce.baidu.com/ai/#/ai/speech/app/list")));
}

// Closing the window discards the typed keys: the file's bytes are unchanged and the keys in state
// stay empty.
TEST_F(KeyWindowTest, CloseBoxStoresNothing) {
    const std::string before = settingsText();
    ModalScript script;
    script.then<ui::KeyWindow>([](ui::KeyWindow& keys) {
        typeKeys(keys, QStringLiteral("typed-api"), QStringLiteral("typed-secret"));
        keys.close();
    });
    openKeyWindow(script);
    EXPECT_EQ(settingsText(), before);
    EXPECT_EQ(state.apiKey, "");
    EXPECT_EQ(state.secretKey, "");
}

// Typed text from a rejected window is not kept, so the second opening shows the stored key again.
// Each trigger returns only when its own window has closed, and the second window is answered by
// the second step.
TEST_F(KeyWindowTest, EachOpeningStartsFromTheFile) {
    ModalScript script;
    QString shownAgain;
    script
        .then<ui::KeyWindow>([](ui::KeyWindow& keys) {
            typeKeys(keys, QStringLiteral("discarded"), QStringLiteral("discarded"));
            keys.reject();
        })
        .then<ui::KeyWindow>([&](ui::KeyWindow& keys) {
            shownAgain = keys.apiKeyBox().text();
            keys.reject();
        });
    window->keySettingsAction().trigger();
    window->keySettingsAction().trigger();
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(shownAgain, QStringLiteral("stored-api"));
}

} // namespace
} // namespace vocafen::test
