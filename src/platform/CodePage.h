#pragma once

#include "platform/TextTypes.h"

#include <string>
#include <string_view>

namespace vocafen::platform {

// Conversions between the ANSI code page (GB18030), UTF-16 and UTF-8. Bytes that
// are not valid in the source encoding become one substitute character each
// (U+FFFD, or "?" where the target cannot hold it); the rest of the text is kept.
std::u16string ansiToUtf16(std::string_view ansi);
AnsiText utf16ToAnsi(std::u16string_view utf16);
std::string utf16ToUtf8(std::u16string_view utf16);
std::u16string utf8ToUtf16(std::string_view utf8);

AnsiText utf8ToAnsi(std::string_view utf8);
std::string ansiToUtf8(std::string_view ansi);

} // namespace vocafen::platform

namespace vocafen {

// "保存"_ansi: a UTF-8 source literal as ANSI text.
inline AnsiText operator""_ansi(const char* utf8, std::size_t length) {
    return platform::utf8ToAnsi(std::string_view(utf8, length));
}

} // namespace vocafen
