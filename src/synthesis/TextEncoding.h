#pragma once

#include "platform/TextTypes.h"

namespace vocafen {

inline constexpr unsigned kCodePageAnsi = 936;
inline constexpr unsigned kCodePageUtf8 = 65001;

// UTF-16LE units of `text`, followed by a zero unit unless `omitTerminator`.
// An empty text gives an empty buffer in both modes.
ByteBuffer ansiToUtf16(const AnsiText& text, bool omitTerminator);
// The UTF-16LE buffer in code page 936 (ANSI) or 65001 (UTF-8), no terminator;
// conversion stops at the first zero unit.
ByteBuffer utf16ToCodePage(const ByteBuffer& utf16, unsigned codePage);
AnsiText utf16ToAnsiText(const ByteBuffer& utf16);

// The text without its first / last `count` characters (UTF-16 units).
AnsiText dropLeadingCharacters(const AnsiText& text, int count);
AnsiText dropTrailingCharacters(const AnsiText& text, int count);

ByteBuffer ansiToUtf8(const AnsiText& text);

// Form encoding: a space becomes "+", other bytes "%XX" (upper-case), except the
// unreserved characters ' ( ) * - . _ letters and digits when `keepUnreserved`.
// With `utf8` the text's UTF-8 bytes are encoded, otherwise its ANSI bytes.
AnsiText urlEncode(const AnsiText& text, bool keepUnreserved = false, bool utf8 = false);

// 1-based byte position of the first match at or after `start` (0 counts as 1),
// counted from the first byte of `text`; -1 when there is none.
int findText(const AnsiText& text, const AnsiText& searched, int start = 1,
             bool ignoreCase = false);

} // namespace vocafen
