#pragma once

#include "platform/TextTypes.h"

#include <QString>

namespace vocafen::ui {

// The window layer's only crossing between Qt's UTF-16 texts and the program's
// ANSI texts; both directions go through the code-page module.
QString toQString(const AnsiText& text);
AnsiText toAnsiText(const QString& text);

} // namespace vocafen::ui
