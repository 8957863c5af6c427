/*
 * Converts program text between ANSI bytes, UTF-16LE byte buffers and UTF-8, and builds form
 * encoding and a 1-based search on top of these conversions. ANSI input is cut at its first zero
 * byte before conversion, and UTF-16 input at its first zero unit. Dropping characters works in
 * UTF-16, so a multi-byte ANSI character counts as one. urlEncode encodes either the ANSI bytes as
 * they are or the UTF-8 bytes produced by way of UTF-16.
 */
#include "synthesis/TextEncoding.h"

#include "platform/CodePage.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace vocafen {
namespace {

// The text as the system's C-string routines see it: up to its first zero byte.
std::string_view untilZeroByte(const AnsiText& text) {
    // With no zero byte, find gives npos and substr keeps the whole text.
    return std::string_view(text).substr(0, text.find('\0'));
}

ByteBuffer unitsToBytes(std::u16string_view units) {
    ByteBuffer bytes;
    bytes.reserve(units.size() * 2);
    for (const char16_t unit : units) {
        // Low byte first: the buffer is UTF-16LE, the same layout unitsUntilZero reads back.
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    return bytes;
}

// The units of a UTF-16LE buffer in front of its first zero unit. A lone last
// byte counts as a unit whose high byte is zero.
std::u16string unitsUntilZero(const ByteBuffer& utf16) {
    std::u16string units;
    for (std::size_t offset = 0; offset < utf16.size(); offset += 2) {
        const unsigned low = utf16[offset];
        // Example: bytes 41 00 42 give the units 0x0041 and 0x0042, the last one built from a lone
        // byte.
        const unsigned high = offset + 1 < utf16.size() ? utf16[offset + 1] : 0;
        const auto unit = static_cast<char16_t>(low | (high << 8));
        if (unit == 0)
            break;
        units.push_back(unit);
    }
    return units;
}

ByteBuffer textToBytes(std::string_view text) {
    return ByteBuffer(text.begin(), text.end());
}

// The text without `count` characters (UTF-16 units) at its front or its end.
AnsiText dropCharacters(const AnsiText& text, int count, bool fromFront) {
    const ByteBuffer utf16 = ansiToUtf16(text, true);
    // A negative count drops nothing; the 64-bit product cannot overflow.
    const std::int64_t kept =
        static_cast<std::int64_t>(utf16.size()) - 2 * static_cast<std::int64_t>(std::max(count, 0));
    // Example: "abc" gives 6 bytes. Dropping 1 keeps 4 bytes: "bc" when dropping from the front,
    // "ab" when dropping from the end. Dropping 3 or more gives the empty text.
    if (kept <= 0)
        return {};
    const auto keptBytes = static_cast<std::size_t>(kept);
    const auto first =
        fromFront ? utf16.end() - static_cast<std::ptrdiff_t>(keptBytes) : utf16.begin();
    return utf16ToAnsiText(ByteBuffer(first, first + static_cast<std::ptrdiff_t>(keptBytes)));
}

bool isKeptUnreserved(unsigned char byte) {
    return (byte >= 0x27 && byte <= 0x2A) || byte == 0x2D || byte == 0x2E ||
           (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') ||
           (byte >= 'a' && byte <= 'z') || byte == '_';
}

AnsiText lowerAsciiLetters(AnsiText text) {
    for (char& byte : text) {
        if (byte >= 'A' && byte <= 'Z')
            byte = static_cast<char>(byte - 'A' + 'a');
    }
    return text;
}

} // namespace

ByteBuffer ansiToUtf16(const AnsiText& text, bool omitTerminator) {
    const std::string_view bytes = untilZeroByte(text);
    if (text.empty())
        return {};
    ByteBuffer utf16 = unitsToBytes(platform::ansiToUtf16(bytes));
    // The terminator is two zero bytes, that is, one zero UTF-16 unit.
    if (!omitTerminator) {
        utf16.push_back(0);
        utf16.push_back(0);
    }
    return utf16;
}

ByteBuffer utf16ToCodePage(const ByteBuffer& utf16, unsigned codePage) {
    const std::u16string units = unitsUntilZero(utf16);
    // An empty buffer, or one that starts with a zero unit, gives no bytes in any code page.
    if (units.empty())
        return {};
    switch (codePage) {
    case kCodePageAnsi:
        return textToBytes(platform::utf16ToAnsi(units));
    case kCodePageUtf8:
        return textToBytes(platform::utf16ToUtf8(units));
    // Any other code page gives the empty buffer.
    default:
        return {};
    }
}

AnsiText utf16ToAnsiText(const ByteBuffer& utf16) {
    const ByteBuffer bytes = utf16ToCodePage(utf16, kCodePageAnsi);
    return AnsiText(bytes.begin(), bytes.end());
}

AnsiText dropLeadingCharacters(const AnsiText& text, int count) {
    return dropCharacters(text, count, true);
}

AnsiText dropTrailingCharacters(const AnsiText& text, int count) {
    return dropCharacters(text, count, false);
}

ByteBuffer ansiToUtf8(const AnsiText& text) {
    return utf16ToCodePage(ansiToUtf16(text, false), kCodePageUtf8);
}

AnsiText urlEncode(const AnsiText& text, bool keepUnreserved, bool utf8) {
    const ByteBuffer input = utf8 ? ansiToUtf8(text) : textToBytes(text);
    static constexpr char kHexDigits[] = "0123456789ABCDEF";
    AnsiText encoded;
    encoded.reserve(input.size() * 3);
    for (const std::uint8_t byte : input) {
        // Zero bytes are dropped, so they never come out as %00.
        if (byte == 0)
            continue;
        // Example: "a b&" gives "a+b%26" with keepUnreserved and "%61+%62%26" without it, since
        // the space test comes after the unreserved test.
        if (keepUnreserved && isKeptUnreserved(byte)) {
            encoded.push_back(static_cast<char>(byte));
        } else if (byte == ' ') {
            encoded.push_back('+');
        } else {
            encoded.push_back('%');
            encoded.push_back(kHexDigits[byte >> 4]);
            encoded.push_back(kHexDigits[byte & 0x0F]);
        }
    }
    return encoded;
}

int findText(const AnsiText& text, const AnsiText& searched, int start, bool ignoreCase) {
    // Example: findText("abcabc", "c", 4) searches from index 3, finds index 5 and returns 6.
    if (start == 0)
        start = 1;
    if (text.empty() || searched.empty())
        return -1;
    // Outside 1 .. length + 1 there is nothing to search; never read past the text.
    if (start < 1 || static_cast<std::size_t>(start) > text.size() + 1)
        return -1;
    const std::size_t from = static_cast<std::size_t>(start) - 1;
    // Lowering ASCII letters keeps every byte in place, so the index found also holds for the text
    // as given.
    const std::size_t found = ignoreCase
                                  ? lowerAsciiLetters(text).find(lowerAsciiLetters(searched), from)
                                  : text.find(searched, from);
    return found == std::string::npos ? -1 : static_cast<int>(found) + 1;
}

} // namespace vocafen
