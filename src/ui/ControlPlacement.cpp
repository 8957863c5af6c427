/*
 * Helpers that name, size and place controls and set the window font.
 */
#include "ui/ControlPlacement.h"

#include <QFont>
#include <QLabel>
#include <algorithm>

namespace vocafen::ui {

void placeControl(QWidget& widget, const char* name, const QRect& rect) {
    widget.setObjectName(QString::fromUtf8(name));
    widget.setGeometry(rect);
}

void placeLabel(QLabel& label, const char* name, const QRect& rect, const QString& caption) {
    label.setTextFormat(Qt::PlainText);
    label.setText(caption);
    QRect fitted = rect;
    // Only the width changes: a caption advancing 60 pixels in a rect 47 pixels wide gives a width
    // of 62.
    fitted.setWidth(std::max(rect.width(), label.fontMetrics().horizontalAdvance(caption) + 2));
    placeControl(label, name, fitted);
}

void useWindowFont(QWidget& window) {
    QFont font = window.font();
    font.setPixelSize(12);
    window.setFont(font);
}

} // namespace vocafen::ui
