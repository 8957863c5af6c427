/*
 * Converts both ways between Qt strings and the program's ANSI texts through UTF-16 code units,
 * which QString stores and the code-page module takes and gives.
 */
#include "ui/AnsiQString.h"

#include "platform/CodePage.h"

#include <string>
#include <string_view>

namespace vocafen::ui {

QString toQString(const AnsiText& text) {
    const std::u16string utf16 = platform::ansiToUtf16(text);
    return QString::fromUtf16(utf16.data(), static_cast<qsizetype>(utf16.size()));
}

AnsiText toAnsiText(const QString& text) {
    return platform::utf16ToAnsi(std::u16string_view(
        reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())));
}

} // namespace vocafen::ui
