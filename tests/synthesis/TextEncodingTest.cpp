/*
 * Checks the conversions between the program's ANSI (GBK) text, UTF-16 byte buffers and UTF-8, and
 * the character-dropping, URL-encoding and search helpers built on them. Each test runs a table of
 * cases through one helper and compares the result byte for byte. The cases fix the edge behaviour
 * callers depend on: empty input, embedded zero bytes, out-of-range counts and positions, and
 * invalid multibyte input.
 */
#include "synthesis/TextEncoding.h"

#include "platform/CodePage.h"

#include <climits>
#include <gtest/gtest.h>
#include <string>

namespace vocafen {
namespace {

using namespace std::string_literals;

// Copies every byte of the view into a ByteBuffer. A view made from a std::string with an explicit
// length or an s literal keeps its embedded zeros; a view made from a plain literal ends at the
// first zero.
ByteBuffer bytes(std::string_view text) {
    return ByteBuffer(text.begin(), text.end());
}

// Each UTF-16 unit is two bytes, low byte first, so "ab" gives a, 0, b, 0 and the terminator adds
// two more zero bytes. With omitTerminator that last unit is left off. Empty text gives an empty
// buffer either way, never a lone terminator.
TEST(TextEncoding, AnsiToUtf16GivesOneUnitPerCharacterAndAnOptionalTerminator) {
    struct Case {
        AnsiText text;
        bool omitTerminator;
        std::string expected;
    };
    // The expected buffers are built with explicit lengths because they contain zero bytes that a
    // plain literal would cut off.
    const Case cases[] = {
        {"", false, ""},
        {"", true, ""},
        {"ab", false, std::string("a\0b\0\0\0", 6)},
        {"ab", true, std::string("a\0b\0", 4)},
        {"你"_ansi, false, std::string("\x60\x4F\0\0", 4)},
        {"你"_ansi, true, "\x60\x4F"},
        // The system conversion sees the text as a C string.
        {std::string("a\0b", 3), false, std::string("a\0\0\0", 4)},
        {std::string("\0b", 2), true, ""},
    };
    // Streams the input and the flag into the failure message so a failing row can be identified.
    for (const Case& c : cases)
        EXPECT_EQ(ansiToUtf16(c.text, c.omitTerminator), bytes(c.expected))
            << "text '" << c.text << "' omit " << c.omitTerminator;
}

// Input bytes are read in pairs as units, and conversion ends at the first zero unit, so the Z
// after the terminator in niHao never reaches any output.
TEST(TextEncoding, Utf16ToCodePageStopsAtTheFirstZeroUnit) {
    const ByteBuffer niHao = bytes(std::string("\x60\x4F\x7D\x59\0\0Z\0", 8)); // 你好 \0 Z
    // The same units give different byte sequences in the ANSI and UTF-8 code pages;
    // utf16ToAnsiText returns the ANSI form as text.
    EXPECT_EQ(utf16ToCodePage(niHao, kCodePageAnsi), bytes("\xC4\xE3\xBA\xC3"));
    EXPECT_EQ(utf16ToCodePage(niHao, kCodePageUtf8), bytes("\xE4\xBD\xA0\xE5\xA5\xBD"));
    EXPECT_EQ(utf16ToAnsiText(niHao), "你好"_ansi);
    // Empty input and input that starts with a zero unit both give an empty result.
    EXPECT_TRUE(utf16ToCodePage({}, kCodePageAnsi).empty());
    EXPECT_TRUE(utf16ToCodePage(bytes(std::string("\0\0A\0", 4)), kCodePageUtf8).empty());
    // Only the ANSI and UTF-8 code pages are handled; any other code page gives an empty result,
    // even for plain ASCII.
    EXPECT_TRUE(utf16ToCodePage(bytes(std::string("A\0", 2)), 1252).empty())
        << "a code page the program does not use converts to nothing";
    // A one-byte buffer still gives output: its lone byte A converts to A.
    EXPECT_EQ(utf16ToCodePage(bytes("A"), kCodePageAnsi), bytes("A")) << "lone last byte";
}

TEST(TextEncoding, AnsiToUtf8) {
    EXPECT_EQ(ansiToUtf8("你好 ok"_ansi), bytes("\xE4\xBD\xA0\xE5\xA5\xBD ok"));
    EXPECT_TRUE(ansiToUtf8("").empty());
}

// An invalid byte becomes a single substitute character, and conversion resumes at the next
// character instead of stopping, so the 好 after it survives in both UTF-16 and UTF-8.
TEST(TextEncoding, InvalidGbkBytesBecomeOneSubstituteAndTheRestIsKept) {
    const AnsiText broken = "a\xFF" + "好"_ansi;
    EXPECT_EQ(ansiToUtf16(broken, true), bytes("a\0\xFD\xFF\x7D\x59"s));
    EXPECT_EQ(ansiToUtf8(broken), bytes("a\xEF\xBF\xBD\xE5\xA5\xBD"));
    // The substitute counts as one character, so dropping two removes the a and the invalid byte
    // and leaves 好.
    EXPECT_EQ(dropLeadingCharacters(broken, 2), "好"_ansi);
}

// Counts are in UTF-16 units of the converted text, so a Chinese character is dropped as one unit,
// not as its two ANSI bytes. A zero or negative count leaves the text unchanged, and a count at or
// past the length empties it; INT_MAX and INT_MIN follow the same two rules.
TEST(TextEncoding, DropCharactersCountsUtf16Units) {
    struct Case {
        AnsiText text;
        int count;
        AnsiText leading;
        AnsiText trailing;
    };
    const Case cases[] = {
        {"\"token\"", 1, "token\"", "\"token"},
        {"你好ab"_ansi, 1, "好ab"_ansi, "你好a"_ansi},
        {"ab你好"_ansi, 1, "b你好"_ansi, "ab你"_ansi},
        {"你好"_ansi, 2, "", ""},
        {"你好"_ansi, 3, "", ""},
        {"abc", 0, "abc", "abc"},
        {"abc", -2, "abc", "abc"},
        {"abc", INT_MAX, "", ""},
        {"abc", INT_MIN, "abc", "abc"},
        {"", 1, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dropLeadingCharacters(c.text, c.count), c.leading) << c.text << " " << c.count;
        EXPECT_EQ(dropTrailingCharacters(c.text, c.count), c.trailing) << c.text << " " << c.count;
    }
    // The two helpers chain to strip one character from each end: the quoted "24.abc" loses both
    // quotes.
    EXPECT_EQ(dropTrailingCharacters(dropLeadingCharacters("\"24.abc\"", 1), 1), "24.abc");
}

// With keepUnreserved, letters, digits and ' ( ) * - . _ pass through; without it even letters and
// digits are escaped. Every other byte becomes %XX in upper-case hex, a space always becomes +,
// and an embedded zero byte is dropped. With utf8 the text is converted to UTF-8 first, so 你 gives
// three escapes instead of its two ANSI bytes.
TEST(TextEncoding, UrlEncode) {
    struct Case {
        AnsiText text;
        bool keepUnreserved;
        bool utf8;
        AnsiText expected;
    };
    const Case cases[] = {
        {"", false, false, ""},
        {"", true, true, ""},
        {" ", false, false, "+"},
        {"a", false, false, "%61"},
        {"a", true, false, "a"},
        {"Az09", false, false, "%41%7A%30%39"},
        {"'()*-._AZaz09", true, false, "'()*-._AZaz09"},
        {"!~/=&+%", true, false, "%21%7E%2F%3D%26%2B%25"},
        {"a b", true, false, "a+b"},
        {"你"_ansi, false, true, "%E4%BD%A0"},
        {"你"_ansi, true, true, "%E4%BD%A0"},
        {"你"_ansi, false, false, "%C4%E3"},
        {std::string("a\0b", 3), true, false, "ab"},
        {"\x7F\x80\xFF", true, false, "%7F%80%FF"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(urlEncode(c.text, c.keepUnreserved, c.utf8), c.expected)
            << "'" << c.text << "' keep " << c.keepUnreserved << " utf8 " << c.utf8;
    EXPECT_EQ(urlEncode("a b"), "%61+%62") << "defaults: nothing kept, ANSI bytes";
}

TEST(TextEncoding, FindText) {
    const AnsiText headers = "Content-Type: audio/mp3\r\nX: audio/mp3";
    struct Case {
        AnsiText text;
        AnsiText searched;
        int start;
        bool ignoreCase;
        int expected;
    };
    // Positions are one-based byte offsets, and -1 means not found. "Content-Type: " is 14 bytes,
    // so the first audio/mp3 starts at 15 and the second at 29. A search from start finds a match
    // that begins at start itself: from 15 it finds 15, from 16 it finds 29. Start 0 behaves like
    // 1. An empty text or an empty searched text never matches.
    const Case cases[] = {
        {headers, "audio/mp3", 1, false, 15},
        {headers, "audio/mp3", 0, false, 15},
        {headers, "audio/mp3", 15, false, 15},
        {headers, "audio/mp3", 16, false, 29},
        {headers, "AUDIO/MP3", 1, false, -1},
        {headers, "AUDIO/MP3", 1, true, 15},
        {"Audio/MP3", "audio/mp3", 1, false, -1},
        {"Audio/MP3", "audio/mp3", 1, true, 1},
        {"", "a", 1, false, -1},
        {"a", "", 1, false, -1},
        {"ab", "abc", 1, false, -1},
        {"abc", "c", 3, false, 3},
        {"abc", "c", 4, false, -1},
        // Outside 1 .. length + 1 nothing is searched.
        {"abc", "a", -1, false, -1},
        {"abc", "a", 5, false, -1},
        {"abc", "a", INT_MAX, false, -1},
        {"abc", "a", INT_MIN, true, -1},
        // Byte positions: a match may start on the second byte of a character.
        {"你好"_ansi, "好"_ansi, 1, false, 3},
        {"\xC4\xE3\xBA", "\xE3\xBA", 1, false, 2},
        // Only ASCII letters fold; GBK bytes compare exactly.
        {"\xC4\xE3", "\xE4\xE3", 1, true, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(findText(c.text, c.searched, c.start, c.ignoreCase), c.expected)
            << "'" << c.text << "' '" << c.searched << "' from " << c.start;
    // With only two arguments the search runs from the first byte and finds the first header's
    // value.
    EXPECT_EQ(findText(headers, "audio/mp3"), 15) << "defaults";
}

} // namespace
} // namespace vocafen
