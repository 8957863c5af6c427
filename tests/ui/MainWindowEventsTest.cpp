/*
 * Exercises the main window's behaviour: what loading does, how the host view's programmatic
 * setters differ from user input, and what each button does. Calls made through host() must leave
 * the settings and the state alone, while key and mouse input sent with QTest runs the handlers
 * that update the state, the value labels and the settings file. Each dialog is answered by a
 * ModalScript step queued before the click that opens it. One synthesis runs end to end against a
 * fake speech service, and the last test shows how the wait cursor and the arrow over dialogs
 * nest.
 */
#include "ModalScript.h"
#include "WindowFixture.h"
#include "app/VoiceCatalogue.h"
#include "platform/CodePage.h"
#include "support/FakeSpeechService.h"
#include "support/FileContent.h"
#include "ui/CursorGuards.h"

#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <filesystem>

namespace vocafen::test {
namespace {

// Loading opens the start page once, fills the voice list with 11 entries and selects the first,
// whose voice id is 1.
TEST_F(WindowTest, LoadingOpensTheStartPageAndFillsTheVoiceList) {
    loadAndShow();
    ASSERT_EQ(urls.opened().size(), 1);
    EXPECT_EQ(urls.opened()[0], QUrl(QStringLiteral("https://ai.baidu.com")));

    const auto& voices = control<QComboBox>("组合框_语音库");
    EXPECT_EQ(voices.count(), 11);
    EXPECT_EQ(voices.currentIndex(), 0);
    EXPECT_EQ(voices.currentText(), QStringLiteral("度小宇"));
    EXPECT_EQ(voices.itemText(10), QStringLiteral("度小娇"));
    EXPECT_EQ(state.voiceId, 1);
    // The stored text (none yet) replaces the hint.
    EXPECT_EQ(host().getText(Control::编辑框_文本), "");
}

// Positions are clamped to 1 to 15, both in what getPosition reports and in the slider itself: 0
// and -5 become 1, while 16 and 1000 become 15.
TEST_F(WindowTest, SliderPositionsOutsideTheRangeGoToTheNearerEnd) {
    const struct {
        int set;
        int shown;
    } cases[] = {{0, 1}, {-5, 1}, {1, 1}, {7, 7}, {15, 15}, {16, 15}, {1000, 15}};
    for (const auto& c : cases) {
        host().setPosition(Control::滑块条_语调, c.set);
        EXPECT_EQ(host().getPosition(Control::滑块条_语调), c.shown) << c.set;
        EXPECT_EQ(control<QSlider>("滑块条_语调").value(), c.shown) << c.set;
    }
}

// Filling the list without loading selects nothing. Each item keeps a value, here item 6 holds 106
// and item 5 holds 5118. Selecting 11 in an 11-item list clears the selection, and item -1 reports
// kNoItemValue.
TEST_F(WindowTest, VoiceListKeepsItemsInOrderAndSelectsOnlyWhatTheProgramSays) {
    fillVoiceList(host());
    EXPECT_EQ(host().getSelection(Control::组合框_语音库), -1);
    EXPECT_EQ(host().getItemValue(Control::组合框_语音库, 6), 106);
    EXPECT_EQ(host().getItemValue(Control::组合框_语音库, 5), 5118);
    host().setSelection(Control::组合框_语音库, 4);
    EXPECT_EQ(host().getSelection(Control::组合框_语音库), 4);
    host().setSelection(Control::组合框_语音库, 11);
    EXPECT_EQ(host().getSelection(Control::组合框_语音库), -1);
    EXPECT_EQ(host().getItemValue(Control::组合框_语音库, -1), ui::QtHostView::kNoItemValue);
    host().clearItems(Control::组合框_语音库);
    EXPECT_EQ(control<QComboBox>("组合框_语音库").count(), 0);
    EXPECT_EQ(host().getSelection(Control::组合框_语音库), -1);
}

// None of these setters, out-of-range ones and a refill of the list included, may change the file,
// the state or the value labels after loading. processEvents lets any queued signal run before the
// checks.
TEST_F(WindowTest, ProgrammaticChangesRunNoHandler) {
    loadAndShow();
    const std::string afterLoad = settingsText();
    const SessionState before = state;

    host().setPosition(Control::滑块条_语速, 12);
    host().setPosition(Control::滑块条_语调, 0);
    host().setPosition(Control::滑块条_音量, 16);
    host().setSelection(Control::组合框_语音库, 6);
    host().clearItems(Control::组合框_语音库);
    fillVoiceList(host());
    host().setSelection(Control::组合框_语音库, 3);
    QCoreApplication::processEvents();

    EXPECT_EQ(settingsText(), afterLoad);
    EXPECT_EQ(state.speed, before.speed);
    EXPECT_EQ(state.voiceIndex, before.voiceIndex);
    EXPECT_EQ(state.voiceId, before.voiceId);
    EXPECT_EQ(control<QLabel>("标签_语速").text(), QStringLiteral("5"));
    EXPECT_EQ(control<QLabel>("标签_音量").text(), QStringLiteral("9"));
}

// Three Right presses move the volume from 9 to 12, and the handler writes 12 to state, to the
// value label and to the API section of the file. Six Down presses from the first voice reach
// index 6, whose voice id is 106.
TEST_F(WindowTest, TheUsersOwnChangesRunTheirHandlers) {
    loadAndShow();
    auto& volume = control<QSlider>("滑块条_音量");
    volume.setFocus();
    QTest::keyClick(&volume, Qt::Key_Right);
    QTest::keyClick(&volume, Qt::Key_Right);
    QTest::keyClick(&volume, Qt::Key_Right);
    EXPECT_EQ(volume.value(), 12);
    EXPECT_EQ(state.volume, "12");
    EXPECT_EQ(control<QLabel>("标签_音量").text(), QStringLiteral("12"));
    EXPECT_EQ(settings.readSetting("API", "音量"_ansi), "12");

    auto& voices = control<QComboBox>("组合框_语音库");
    voices.setFocus();
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(&voices, Qt::Key_Down);
    EXPECT_EQ(voices.currentText(), QStringLiteral("度博文"));
    EXPECT_EQ(settings.readSetting("API", "音库"_ansi), "6");
    EXPECT_EQ(state.voiceIndex, "6");
    EXPECT_EQ(state.voiceId, 106);
}

// OK answers 0, while Cancel and Escape both answer 1; the box always carries the main window's
// title.
TEST_F(WindowTest, MessageBoxAnswersZeroOnlyForOk) {
    const struct {
        const char* press; // "ok", "cancel" or "escape"
        int answer;
    } cases[] = {{"ok", 0}, {"cancel", 1}, {"escape", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.press);
        QString title;
        QString text;
        ModalScript script;
        script.then<QMessageBox>([&](QMessageBox& box) {
            title = box.windowTitle();
            text = box.text();
            // Copied into a std::string so the comparisons below test the text itself, not the
            // pointer.
            const std::string press = c.press;
            if (press == "ok")
                box.button(QMessageBox::Ok)->click();
            else if (press == "cancel")
                box.button(QMessageBox::Cancel)->click();
            else
                QTest::keyClick(&box, Qt::Key_Escape);
        });
        EXPECT_EQ(host().messageBox("是否保存？"_ansi, MessageButtons::OkCancel), c.answer);
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(title, QStringLiteral("Vocafen软件"));
        EXPECT_EQ(text, QStringLiteral("是否保存？"));
    }
}

// Reset fills in a default directory first, so the test can see the cancel empty it. Rejecting the
// chooser clears the directory in state and in the path box, and the file keeps the key with an
// empty value.
TEST_F(WindowTest, CancelledFolderChooserEmptiesTheSaveDirectory) {
    loadAndShow();
    QTest::mouseClick(&control<QPushButton>("按钮_重置默认"), Qt::LeftButton);
    ASSERT_FALSE(state.saveDirectory.empty());

    QString title;
    ModalScript script;
    script.then<QFileDialog>([&](QFileDialog& chooser) {
        title = chooser.windowTitle();
        chooser.reject();
    });
    QTest::mouseClick(&control<QPushButton>("按钮_更改保存目录"), Qt::LeftButton);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(title, QStringLiteral("更改保存目录"));
    EXPECT_EQ(state.saveDirectory, "");
    EXPECT_EQ(control<QLineEdit>("编辑框_保存路径").text(), QString());
    EXPECT_NE(settingsText().find("目录=\r\n"), std::string::npos);
}

TEST_F(WindowTest, ChosenFolderIsShownStoredAndOpened) {
    loadAndShow();
    // A folder with a Chinese name shows that the path is stored as ANSI text in state and in the
    // file while the box shows it as Unicode.
    const std::filesystem::path chosen = runDirectory.path() / "音频";
    std::filesystem::create_directory(chosen);
    const QString chosenText = QString::fromStdString(chosen.string());

    ModalScript script;
    script.then<QFileDialog>([&](QFileDialog& chooser) {
        chooser.setDirectory(chosenText);
        // Cast to QDialog to reach its public accept; the call is virtual, so the file dialog's
        // own accept still runs.
        static_cast<QDialog&>(chooser).accept();
    });
    QTest::mouseClick(&control<QPushButton>("按钮_更改保存目录"), Qt::LeftButton);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(control<QLineEdit>("编辑框_保存路径").text(), chosenText);
    EXPECT_EQ(state.saveDirectory, platform::utf8ToAnsi(chosen.string()));
    EXPECT_EQ(settings.readSetting("保存"_ansi, "目录"_ansi), state.saveDirectory);

    // The open button hands the chosen folder to the URL opener as a local file URL.
    QTest::mouseClick(&control<QPushButton>("按钮1"), Qt::LeftButton);
    ASSERT_EQ(urls.opened().size(), 2); // the start page, then the folder
    EXPECT_EQ(urls.opened()[1], QUrl::fromLocalFile(chosenText));
}

// With no save directory the synthesis button only shows a refusal box. The arrow is the override
// cursor while the box is up, and no override is left once it closes.
TEST_F(WindowTest, SynthesisWithoutDirectoryIsRefusedWithTheArrowCursor) {
    loadAndShow();
    QString text;
    Qt::CursorShape cursorDuringBox = Qt::BlankCursor;
    ModalScript script;
    script.then<QMessageBox>([&](QMessageBox& box) {
        text = box.text();
        if (const QCursor* cursor = QGuiApplication::overrideCursor())
            cursorDuringBox = cursor->shape();
        box.accept();
    });
    QTest::mouseClick(&control<QPushButton>("按钮_合成"), Qt::LeftButton);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(text, QStringLiteral("请设置目录或重置默认！"));
    EXPECT_EQ(cursorDuringBox, Qt::ArrowCursor);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// The window is rebuilt on the fake service's endpoints, with the fake's keys already in the file,
// before loading. Reset supplies a default save directory, and one synthesis of the typed text
// must leave exactly one file under the run directory's mp3 folder and store the text in the file.
TEST_F(WindowTest, SynthesiseButtonRunsTheJobUnderTheWaitCursor) {
    FakeSpeechService service;
    settings.writeSetting("KEY", "APIKey", FakeSpeechService::kApiKey);
    settings.writeSetting("KEY", "SecretKey", FakeSpeechService::kSecretKey);
    window = std::make_unique<ui::MainWindow>(state, settings, service.endpoints());
    loadAndShow();
    QTest::mouseClick(&control<QPushButton>("按钮_重置默认"), Qt::LeftButton);
    auto& text = control<QPlainTextEdit>("编辑框_文本");
    text.setFocus();
    QTest::keyClicks(&text, QStringLiteral("Hello"));

    QString outcome;
    bool arrowOverBusyCursor = false;
    ModalScript script;
    script.then<QMessageBox>([&](QMessageBox& box) {
        outcome = box.text();
        // The arrow is pushed only over a cursor override: the job's wait cursor.
        const QCursor* cursor = QGuiApplication::overrideCursor();
        arrowOverBusyCursor = cursor != nullptr && cursor->shape() == Qt::ArrowCursor;
        box.accept();
    });
    QTest::mouseClick(&control<QPushButton>("按钮_合成"), Qt::LeftButton);

    EXPECT_TRUE(script.finished());
    EXPECT_EQ(outcome, QStringLiteral("MP3合成并写出成功！"));
    EXPECT_TRUE(arrowOverBusyCursor);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(directoryEntries(runDirectory.path() / "mp3").size(), 1u);
    EXPECT_EQ(settings.readSetting("文本"_ansi, "txt"), "Hello");
}

// WaitCursor sets the wait shape for its lifetime. ArrowCursorWhileModal sets an arrow only when
// an override is already active, and the previous shape comes back when it ends. No override is
// left once both guards are gone.
TEST(CursorGuards, WaitCursorShowsUntilADialogAsksForTheUser) {
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    {
        const ui::ArrowCursorWhileModal noBusySpell;
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
    {
        const ui::WaitCursor busy;
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        {
            const ui::ArrowCursorWhileModal dialog;
            EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::ArrowCursor);
        }
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

} // namespace
} // namespace vocafen::test
