#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>

namespace vocafen::test {

// Answers the modal dialogs a test opens, one step per dialog, in order. Each step
// waits until a dialog of its type is the active modal widget, then acts on it
// from a fresh event so that a nested dialog it opens can be answered in turn.
// After the deadline every open modal dialog is rejected, so that a test whose
// dialog never came (or never closed) fails instead of hanging.
class ModalScript : public QObject {
    Q_OBJECT

public:
    explicit ModalScript(int deadlineMs = 10000);

    template <typename Dialog> ModalScript& then(std::function<void(Dialog&)> action) {
        steps_.push_back([action](QWidget& widget) {
            auto* dialog = qobject_cast<Dialog*>(&widget);
            if (dialog == nullptr)
                return false;
            QTimer::singleShot(0, dialog, [dialog, action] { action(*dialog); });
            return true;
        });
        return *this;
    }

    // True when every step has run.
    bool finished() const { return steps_.empty(); }

private:
    void poll();

    std::deque<std::function<bool(QWidget&)>> steps_;
    QTimer timer_;
    QElapsedTimer clock_;
    int deadlineMs_;
};

} // namespace vocafen::test
