/*
 * Keeps user input to a text box within a budget of ANSI bytes, with each line break counting as
 * CR LF. Every input path (key press, input-method commit, paste or drop) measures its text with
 * ansiLength against room(), the budget left once the selection is replaced. A key press over the
 * budget is refused whole, while committed and pasted text is cut by fitting. Line breaks are held
 * as LF inside the widget and become CR LF only in programText.
 */
#include "ui/ByteLimitedTextEdit.h"

#include "ui/AnsiQString.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

namespace vocafen::ui {
namespace {

bool isLineBreak(QChar c) {
    // QTextCursor marks line breaks in its selected text with U+2029, so room() must count that
    // character as a break too.
    return c == u'\n' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
}

QString withLfLineBreaks(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

// The text a key press would insert, empty for keys that edit or move.
QString typedText(const QKeyEvent& event) {
    if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter)
        return QStringLiteral("\n");
    // Ctrl and Meta combinations are shortcuts. A paste among them reaches insertFromMimeData and
    // is measured there.
    if (event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return {};
    const QString text = event.text();
    if (text.isEmpty() || !(text.front().isPrint() || text.front() == u'\t'))
        return {};
    return text;
}

} // namespace

ByteLimitedTextEdit::ByteLimitedTextEdit(int byteLimit, QWidget* parent)
    : QPlainTextEdit(parent), byteLimit_(byteLimit) {}

QString ByteLimitedTextEdit::programText() const {
    QString text = toPlainText();
    text.replace(u'\n', QStringLiteral("\r\n"));
    return text;
}

void ByteLimitedTextEdit::setProgramText(const QString& text) {
    setPlainText(withLfLineBreaks(text));
}

int ByteLimitedTextEdit::ansiLength(QStringView text) {
    QString lines = text.toString();
    int lineBreaks = 0;
    for (QChar& c : lines) {
        if (isLineBreak(c)) {
            c = u'\n';
            ++lineBreaks;
        }
    }
    // Each break became one byte in the converted text and is counted once more here: "a\nb" gives
    // 3 + 1 = 4.
    return static_cast<int>(toAnsiText(lines).size()) + lineBreaks;
}

int ByteLimitedTextEdit::room() const {
    // Room is negative when the program has set a longer text; any measured input is then refused
    // or cut to nothing.
    return byteLimit_ - ansiLength(toPlainText()) + ansiLength(textCursor().selectedText());
}

QString ByteLimitedTextEdit::fitting(const QString& text, int room) {
    qsizetype end = 0;
    int used = 0;
    while (end < text.size()) {
        // A surrogate pair is one character: it is kept or cut whole.
        const qsizetype width =
            (text[end].isHighSurrogate() && end + 1 < text.size() && text[end + 1].isLowSurrogate())
                ? 2
                : 1;
        const int bytes = ansiLength(QStringView(text).mid(end, width));
        // Example: with room 3, "ab中" keeps "ab" when 中 takes two ANSI bytes, since 2 + 2 exceeds
        // 3.
        if (used + bytes > room)
            break;
        used += bytes;
        end += width;
    }
    return text.left(end);
}

void ByteLimitedTextEdit::keyPressEvent(QKeyEvent* event) {
    const QString text = typedText(*event);
    if (!text.isEmpty() && !isReadOnly() && ansiLength(text) > room()) {
        event->accept();
        QApplication::beep();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void ByteLimitedTextEdit::inputMethodEvent(QInputMethodEvent* event) {
    const QString commit = withLfLineBreaks(event->commitString());
    const QString fitted = fitting(commit, room());
    if (fitted.size() == commit.size()) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    QApplication::beep();
    // The rebuilt event keeps the preedit text and its attributes, so only the committed text is
    // shortened.
    QInputMethodEvent cut(event->preeditString(), event->attributes());
    cut.setCommitString(fitted, event->replacementStart(), event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&cut);
    event->accept();
}

void ByteLimitedTextEdit::insertFromMimeData(const QMimeData* source) {
    if (source == nullptr || !source->hasText())
        return;
    const QString text = withLfLineBreaks(source->text());
    const QString fitted = fitting(text, room());
    if (fitted.size() < text.size())
        QApplication::beep();
    if (fitted.isEmpty())
        return;
    QTextCursor cursor = textCursor();
    // insertText replaces any selection, and room() has already counted that selection as freed.
    cursor.insertText(fitted);
    setTextCursor(cursor);
    ensureCursorVisible();
}

} // namespace vocafen::ui
