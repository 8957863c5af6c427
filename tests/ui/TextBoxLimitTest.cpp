/*
 * Checks that the edit box keeps its text within 120 bytes when typed into, pasted into or given
 * an input-method commit, where a letter counts one byte, a Chinese character two, the emoji used
 * here four and a line break two. Each test gets a fresh box from the fixture. Text set by the
 * program is exempt from the limit, and the last test round-trips texts through the main window's
 * host view.
 */
#include "WindowFixture.h"
#include "platform/CodePage.h"
#include "ui/ByteLimitedTextEdit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>

namespace vocafen::test {
namespace {

class TextBoxLimitTest : public testing::Test {
protected:
    // The box is shown and focused so that the key events sent to it are handled as typing.
    TextBoxLimitTest() {
        box.show();
        box.setFocus();
    }

    // Program text bypasses the limit, and the cursor goes to the end so that what is typed or
    // pasted next is appended.
    void prefill(const QString& text) {
        box.setProgramText(text);
        box.moveCursor(QTextCursor::End);
    }

    // Types each character as a key press, as a keyboard layout for that script would.
    void type(const QString& text) {
        // Raw events carry only the text with Key_unknown, so characters that have no key code,
        // such as Chinese ones, still arrive as typed text.
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(&box, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(&box, &release);
        }
    }

    void paste(const QString& text) {
        QGuiApplication::clipboard()->setText(text);
        box.paste();
    }

    ui::ByteLimitedTextEdit box{120};
};

TEST_F(TextBoxLimitTest, TypingStopsAtTheLimit) {
    // 130 one-byte letters: the last 10 are refused.
    QTest::keyClicks(&box, QString(130, u'a'));
    EXPECT_EQ(box.toPlainText(), QString(120, u'a'));

    box.clear();
    // 70 two-byte characters: 60 × 2 = 120 fit.
    type(QString(70, u'汉'));
    EXPECT_EQ(box.toPlainText(), QString(60, u'汉'));

    // One byte left is too little for a Chinese character, enough for a letter.
    prefill(QString(119, u'a'));
    type(QStringLiteral("汉"));
    EXPECT_EQ(box.toPlainText(), QString(119, u'a'));
    QTest::keyClicks(&box, QStringLiteral("b"));
    EXPECT_EQ(box.toPlainText().right(2), QStringLiteral("ab"));
}

TEST_F(TextBoxLimitTest, LineBreakCountsAsCarriageReturnAndLineFeed) {
    prefill(QString(119, u'a'));
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_EQ(box.toPlainText(), QString(119, u'a'));

    prefill(QString(118, u'a'));
    QTest::keyClick(&box, Qt::Key_Return);
    // The program side stores the break as \r\n, so 118 + 2 = 120 bytes, exactly the limit.
    EXPECT_EQ(box.programText(), QString(118, u'a') + QStringLiteral("\r\n"));
    EXPECT_EQ(ui::ByteLimitedTextEdit::ansiLength(box.toPlainText()), 120);
}

// For example, with 11 letters, 54 Chinese characters give 11 + 108 = 119 bytes and a 55th would
// make 121. With 116 letters, b, \r\n and c make 120 and the final \n would make 122, so the
// pasted \r\n becomes one break.
TEST_F(TextBoxLimitTest, PasteIsCutToFitWithoutSplittingACharacter) {
    const struct {
        const char* name;
        QString before;
        QString pasted;
        QString after;
    } cases[] = {
        {"fits whole", QStringLiteral("ab"), QStringLiteral("汉字"), QStringLiteral("ab汉字")},
        {"cut after whole characters", QString(11, u'a'), QString(70, u'汉'),
         QString(11, u'a') + QString(54, u'汉')},
        {"no half character", QString(119, u'a'), QStringLiteral("汉b"), QString(119, u'a')},
        {"no half surrogate pair", QString(116, u'a'), QStringLiteral("x\U0001F600"),
         QString(116, u'a') + u'x'},
        {"four-byte character fits", QString(116, u'a'), QStringLiteral("\U0001F600"),
         QString(116, u'a') + QStringLiteral("\U0001F600")},
        {"line breaks count two", QString(116, u'a'), QStringLiteral("b\r\nc\nd"),
         QString(116, u'a') + QStringLiteral("b\nc")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prefill(c.before);
        paste(c.pasted);
        // The surrogate case shows that a four-byte emoji after x (117 + 4 = 121) is dropped
        // whole, never half.
        EXPECT_EQ(box.toPlainText(), c.after);
        EXPECT_LE(ui::ByteLimitedTextEdit::ansiLength(box.toPlainText()), 120);
    }
}

TEST_F(TextBoxLimitTest, PasteOverASelectionGetsTheSelectionsRoom) {
    prefill(QString(120, u'a'));
    // With everything selected, the whole 120 bytes are free for the paste, so 60 of 70 fit.
    box.selectAll();
    paste(QString(70, u'汉'));
    EXPECT_EQ(box.toPlainText(), QString(60, u'汉'));
}

TEST_F(TextBoxLimitTest, InputMethodCommitIsCutToFit) {
    prefill(QString(117, u'a'));
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("汉字"));
    QCoreApplication::sendEvent(&box, &commit);
    // 117 + 2 = 119 bytes, and 字 would reach 121.
    EXPECT_EQ(box.toPlainText(), QString(117, u'a') + u'汉');
}

TEST_F(TextBoxLimitTest, LongerProgramTextShowsWholeAndCanOnlyShrink) {
    const QString longText = QString(100, u'汉');
    // 100 Chinese characters are 200 bytes, over the limit, yet they are shown whole.
    box.setProgramText(longText);
    EXPECT_EQ(box.toPlainText(), longText);
    box.moveCursor(QTextCursor::End);
    QTest::keyClicks(&box, QStringLiteral("a"));
    EXPECT_EQ(box.toPlainText(), longText);
    QTest::keyClick(&box, Qt::Key_Backspace);
    // Deleting is still allowed, so the text can only shrink back toward the limit.
    EXPECT_EQ(box.toPlainText(), QString(99, u'汉'));
}

TEST_F(WindowTest, HostTextsKeepLengthAndLineBreaks) {
    // Text set through the host is read back unchanged, including its CRLF break.
    const AnsiText longText = AnsiText(150, 'x') + "\r\n" + "第二行"_ansi;
    host().setText(Control::编辑框_文本, longText);
    EXPECT_EQ(host().getText(Control::编辑框_文本), longText);

    const AnsiText path = "/home/用户/mp3"_ansi;
    host().setText(Control::编辑框_保存路径, path);
    EXPECT_EQ(host().getText(Control::编辑框_保存路径), path);

    // A label shows a stored value as it is, never as markup.
    host().setText(Control::标签_语速, "<b>7</b>");
    EXPECT_EQ(control<QLabel>("标签_语速").textFormat(), Qt::PlainText);
    host().setText(Control::标签_语速, "");
    // An empty value clears the label.
    EXPECT_EQ(control<QLabel>("标签_语速").text(), QString());
}

} // namespace
} // namespace vocafen::test
