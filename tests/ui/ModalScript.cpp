/*
 * Polls every 10 ms for the active modal widget and hands it to the first queued step, dropping
 * that step once it accepts the widget; after the deadline it only rejects dialogs.
 */
#include "ModalScript.h"

#include <QApplication>
#include <QDialog>

namespace vocafen::test {

ModalScript::ModalScript(int deadlineMs) : deadlineMs_(deadlineMs) {
    clock_.start();
    connect(&timer_, &QTimer::timeout, this, &ModalScript::poll);
    timer_.start(10);
}

void ModalScript::poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (clock_.elapsed() > deadlineMs_) {
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        return;
    }
    if (modal != nullptr && !steps_.empty() && steps_.front()(*modal))
        steps_.pop_front();
}

} // namespace vocafen::test
