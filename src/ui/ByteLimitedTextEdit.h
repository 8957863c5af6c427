#pragma once

#include <QPlainTextEdit>
#include <QStringView>

namespace vocafen::ui {

// A multi-line text box whose user can type or paste at most `byteLimit` bytes of
// ANSI text, a line break counting as CR LF. Typing that would go beyond is
// refused with a beep; a paste or drop is cut to fit at a character boundary. The
// program itself may set a longer text, which is shown whole.
class ByteLimitedTextEdit : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit ByteLimitedTextEdit(int byteLimit, QWidget* parent = nullptr);

    int byteLimit() const { return byteLimit_; }

    // The content with CR LF line breaks, as the program stores and sends it.
    QString programText() const;
    // Replaces the whole content, whatever its length; CR LF and LF both break lines.
    void setProgramText(const QString& text);

    // ANSI bytes of `text`, each line break counted as CR LF.
    static int ansiLength(QStringView text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // Bytes the user may still add, the selection being replaced by the input.
    int room() const;
    // The longest leading part of `text` whose bytes fit in `room`.
    static QString fitting(const QString& text, int room);

    int byteLimit_;
};

} // namespace vocafen::ui
