/*
 * Scoped cursor overrides: a guard that pushes a cursor onto Qt's override stack pops it when
 * destroyed, so nested guards restore the cursor below them. ArrowCursorWhileModal pushes only on
 * top of an existing override.
 */
#include "ui/CursorGuards.h"

#include <QCursor>
#include <QGuiApplication>

namespace vocafen::ui {

WaitCursor::WaitCursor() {
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

WaitCursor::~WaitCursor() {
    QGuiApplication::restoreOverrideCursor();
}

ArrowCursorWhileModal::ArrowCursorWhileModal()
    : active_(QGuiApplication::overrideCursor() != nullptr) {
    if (active_)
        QGuiApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
}

ArrowCursorWhileModal::~ArrowCursorWhileModal() {
    if (active_)
        QGuiApplication::restoreOverrideCursor();
}

} // namespace vocafen::ui
