#pragma once

#include <QRect>
#include <QString>

class QLabel;
class QWidget;

namespace vocafen::ui {

// Names `widget` after its control and puts it at `rect` in its parent.
void placeControl(QWidget& widget, const char* name, const QRect& rect);
// A label with a plain-text caption (a setting value is never read as markup).
// Where the font needs more room than `rect` gives, the label grows to the right
// so that its caption shows whole; left, top and height stay.
void placeLabel(QLabel& label, const char* name, const QRect& rect, const QString& caption);

// The fixed pixel font of both windows, near the original's 9 point face, so the
// captions fit the controls' fixed sizes.
void useWindowFont(QWidget& window);

} // namespace vocafen::ui
