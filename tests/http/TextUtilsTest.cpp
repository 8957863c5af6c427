/*
 * Pins down the byte-level text helpers used by the HTTP code: header casing and splitting,
 * trimming, list splitting, position searches and cuts, cookie merging, character splitting and
 * Base64. Inputs are AnsiText in the GBK/GB18030 code page, with the _ansi literal used where they
 * hold Chinese. Many cases check that double-byte characters are never cut apart or case-folded.
 * Positions are byte counts from one, and -1 means not found.
 */
#include "http/Base64.h"
#include "http/CookieUtils.h"
#include "http/HeaderUtils.h"
#include "http/TextSearch.h"
#include "platform/CodePage.h"

#include <gtest/gtest.h>

namespace vocafen {
namespace {

// Lines without a colon, and empty lines, are dropped. Only the first letter of a name and each
// letter after a hyphen are upper-cased; other letters and the value keep their case. Lines are
// rejoined with CRLF and no trailing break.
TEST(HeaderText, CanonicalCaseCapitalisesNamesAndDropsLinesWithoutColon) {
    struct Case {
        AnsiText input, expected;
    } cases[] = {
        {"\r\naccept: */*\r\nx-requested-with: a\r\nno colon here\r\n",
         "Accept: */*\r\nX-Requested-With: a"},
        {"user-AGENT: x", "User-AGENT: x"},
        {"x-: 1\r\n-a: 2", "X-: 1\r\n-A: 2"},
        {"accept:*/*\r\naccept:  */*", "Accept:*/*\r\nAccept:  */*"},
        {"content-type: text/x-a-b", "Content-Type: text/x-a-b"}, // value untouched
        {"no colon\r\n\r\n", ""},
        {"", ""},
        {"a:1\r\n", "A:1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(canonicalHeaderCase(c.input), c.expected) << c.input;
}

// Only the first byte can change, and only when it is an ASCII lower-case letter.
TEST(HeaderText, CapitaliseFirstChangesOnlyAnAsciiFirstLetter) {
    EXPECT_EQ(capitaliseFirst("content"), "Content");
    EXPECT_EQ(capitaliseFirst("cONTENT"), "CONTENT");
    EXPECT_EQ(capitaliseFirst(""), "");
    EXPECT_EQ(capitaliseFirst("中a"_ansi), "中a"_ansi);
}

// Splitting happens at the first colon, so later colons stay in the value. Trimming removes ASCII
// and full-width spaces but keeps the tab. A line without a colon gives two empty parts.
TEST(HeaderText, NameAndValueAreTrimmedPartsAroundTheFirstColon) {
    struct Case {
        AnsiText line, name, value;
    } cases[] = {
        {"Content-Type : text/html; a=b:c", "Content-Type", "text/html; a=b:c"},
        {"a:b:c", "a", "b:c"},
        {"no colon", "", ""},
        {"\xA1\xA1 X \xA1\xA1:\t v \xA1\xA1", "X", "\t v"},
        {":", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(headerName(c.line), c.name) << c.line;
        EXPECT_EQ(headerValue(c.line), c.value) << c.line;
    }
}

// A full-width space is matched only as a pair that starts on a character boundary. Tabs count as
// content.
TEST(TextRules, TrimRemovesAsciiAndFullWidthSpacesOnly) {
    EXPECT_EQ(trimSpaces("  a b  "), "a b");
    EXPECT_EQ(trimSpaces("\xA1\xA1 a \xA1\xA1\xA1\xA1"), "a");
    EXPECT_EQ(trimSpaces("\ta\t"), "\ta\t");
    EXPECT_EQ(trimSpaces("   "), "");
    // The trail byte of "啊" (B0 A1) and a lone A1 are not a full-width space.
    EXPECT_EQ(trimSpaces("\xB0\xA1\xA1"), "\xB0\xA1\xA1");
}

// Empty text gives no segments, and a trailing separator adds no empty segment. Leading and inner
// empty segments are kept.
TEST(TextRules, SplittingKeepsInnerEmptySegmentsButNoTrailingOne) {
    using List = std::vector<AnsiText>;
    EXPECT_EQ(splitText("", "; "), List{});
    EXPECT_EQ(splitText("a; b; ", "; "), (List{"a", "b"}));
    EXPECT_EQ(splitText("; a; ; b", "; "), (List{"", "a", "", "b"}));
    EXPECT_EQ(splitText("abc", "\r\n"), List{"abc"});
}

// "中ab" finds "ab" at 3 because 中 takes two bytes. A start of 0 behaves like 1, an empty needle
// gives -1, and ignoreCase folds only A–Z.
TEST(TextRules, SearchesCountBytesFromOneAndFoldOnlyAsciiLetters) {
    EXPECT_EQ(searchForwards("中ab"_ansi, "ab", 0), 3);
    EXPECT_EQ(searchForwards("abAB", "AB", 1), 3);
    EXPECT_EQ(searchForwards("abAB", "AB", 1, true), 1);
    EXPECT_EQ(searchForwards("abAB", "ab", 2, true), 3);
    EXPECT_EQ(searchForwards("ab", "x", 1), -1);
    EXPECT_EQ(searchForwards("ab", "", 1), -1);
    EXPECT_EQ(searchForwards("\xC4", "\xE4", 1, true), -1); // no folding above ASCII
}

// A positive start searches forwards from that byte and returns the text before the match. A
// negative start searches backwards, with -1 meaning from the last byte. No match, a start past
// the end, an empty delimiter, or a match at byte 1 all give empty text.
TEST(TextBefore, FindsTheDelimiterForwardsOrBackwards) {
    struct Case {
        AnsiText text, delimiter;
        int start;
        bool ignoreCase;
        AnsiText expected;
    } cases[] = {
        {"Set-Cookie: a=1", ": ", 0, false, "Set-Cookie"},
        {"Set-Cookie:a=1", ": ", 0, false, ""},
        {"a-b-c", "-", 1, false, "a"},
        {"a-b-c", "-", 3, false, "a-b"},
        {"a-b-c", "-", 9, false, ""},
        {"a-b-c", "-", -1, false, "a-b"},
        {"a-b-c-", "-", -1, false, "a-b-c"},
        {"a-b-c-", "-", -2, false, "a-b"}, // backward from position 5
        {"a-b-cX", "x", -1, false, ""},
        {"a-b-cX", "x", -1, true, "a-b-c"},
        {"abXab", "x", 0, true, "ab"},
        {"-x", "-", 0, false, ""},
        {"a-b", "", 0, false, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(textBefore(c.text, c.delimiter, c.start, c.ignoreCase), c.expected)
            << c.text << " / " << c.delimiter << " / " << c.start;
}

// The result is the text between the left delimiter, found from start, and the next right
// delimiter. The #引号 placeholder matches a double quote, so a missing opening or closing quote
// gives empty text. A start of 2 skips the first [ and cuts "b".
TEST(TextBetween, CutsBetweenDelimitersWithTheQuotePlaceholder) {
    struct Case {
        AnsiText text, left, right;
        int start;
        bool ignoreCase;
        AnsiText expected;
    } cases[] = {
        {"Set-Cookie: sid=42; path=/", "Set-Cookie:", ";", 0, false, " sid=42"},
        {"x name=\"v 1\" y", "=#引号"_ansi, "#引号"_ansi, 0, false, "v 1"},
        {"x name=v 1\" y", "=#引号"_ansi, "#引号"_ansi, 0, false, ""},
        {"x name=\"v 1 y", "=#引号"_ansi, "#引号"_ansi, 0, false, ""},
        {"[a][b]", "[", "]", 2, false, "b"},
        {"[a][b]", "[", "]", -4, false, "a"},
        {"[]", "[", "]", 0, false, ""},
        {"<A>x</A>", "<a>", "</a>", 0, false, ""},
        {"<A>x</A>", "<a>", "</a>", 0, true, "x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(textBetween(c.text, c.left, c.right, c.start, c.ignoreCase), c.expected)
            << c.text;
}

// The result is also written back into oldText. New entries come first, then the old entries whose
// name is not among them. A value of deleted removes that name, and only the first old entry of
// each name is kept. Within the new text, only exact repeats are dropped.
TEST(Cookies, MergeKeepsNewEntriesFirstAndUpdatesTheOldText) {
    struct Case {
        AnsiText oldText, newText, expected;
    } cases[] = {
        {"a=1; b=2", "b=3; c=4", "b=3; c=4; a=1"},
        {"a=1;", "", "a=1"},
        {"a=1", "a=deleted", ""},
        {"x=1; x=2", "", "x=1"},
        {"sid=1; uid=7", "sid=2", "sid=2; uid=7"},
        {"", "a=1; a=2; a=1", "a=1; a=2"},
        {" \xA1\xA1 a=1 ; b=2;", "c=3;", "c=3; a=1 ; b=2"},
        {"", "", ""},
        {"flag; a=1", " flag =x", "flag =x; a=1"},
    };
    for (const Case& c : cases) {
        AnsiText oldText = c.oldText;
        EXPECT_EQ(mergeCookieTexts(oldText, c.newText), c.expected) << c.oldText;
        EXPECT_EQ(oldText, c.expected);
    }
}

// The name is the trimmed text before the first =, or the whole trimmed entry when there is no =.
// hasCookieNamed compares case-sensitively.
TEST(Cookies, NamesAreTrimmedTextBeforeTheFirstEquals) {
    EXPECT_EQ(cookieName(" sid =1=2"), "sid");
    EXPECT_EQ(cookieName(" flag "), "flag");
    EXPECT_TRUE(hasCookieNamed({"a=1", " b =2"}, "b"));
    EXPECT_FALSE(hasCookieNamed({"a=1", "B=2"}, "b"));
}

// With true, the text is split on the separator and repeated segments are dropped. With false, it
// is split into characters, each double-byte character counting as one, and the distinct ones are
// joined with the separator.
TEST(Lists, JoinDistinctDropsRepeatedSegmentsOrCharacters) {
    EXPECT_EQ(joinDistinct("a; b; a", "; ", true), "a; b");
    EXPECT_EQ(joinDistinct("aabc", ",", false), "a,b,c");
    EXPECT_EQ(joinDistinct("中a中"_ansi, "", false), "中a"_ansi);
    EXPECT_EQ(joinDistinct("", "; ", true), "");
    EXPECT_EQ(joinDistinct("; ; x", "; ", true), "; x"); // an empty segment counts once
}

// A lead byte with its trail byte is one character, and so is a CRLF pair; other bytes stand
// alone. A lead byte at the end stays single, and \r\r\n\n pairs only the middle two.
TEST(Lists, SplitCharactersKeepsDoubleByteCharactersAndCrLfTogether) {
    using List = std::vector<AnsiText>;
    EXPECT_EQ(splitCharacters("a中\r\nb"_ansi), (List{"a", "中"_ansi, "\r\n", "b"}));
    EXPECT_EQ(splitCharacters("a\xB0"), (List{"a", "\xB0"}));
    EXPECT_EQ(splitCharacters("\r\r\n\n"), (List{"\r", "\r\n", "\n"}));
    EXPECT_EQ(splitCharacters("\x80x"), (List{"\x80", "x"}));
    // Characters outside GBK stay whole (four GB18030 bytes).
    EXPECT_EQ(splitCharacters("😀a"_ansi), (List{"😀"_ansi, "a"}));
    EXPECT_EQ(splitCharacters(""), List{});
}

// An exact comparison means a difference in case misses. An empty list gives -1 even for empty
// text.
TEST(Lists, IndexOfTextIsOneBasedAndExact) {
    EXPECT_EQ(indexOfText({"a", "b", "b"}, "b"), 2);
    EXPECT_EQ(indexOfText({"a"}, "A"), -1);
    EXPECT_EQ(indexOfText({}, ""), -1);
}

// Output is padded standard Base64 on a single line. 100 bytes make 34 groups of four characters,
// 136 in all.
TEST(Base64, EncodesWithPaddingAndNoLineBreaks) {
    auto encode = [](const std::string& text) {
        return base64Encode(ByteBuffer(text.begin(), text.end()));
    };
    EXPECT_EQ(encode("abc"), "YWJj");
    EXPECT_EQ(encode("ab"), "YWI=");
    EXPECT_EQ(encode("a"), "YQ==");
    EXPECT_EQ(encode(""), "");
    EXPECT_EQ(encode("user:"), "dXNlcjo=");
    EXPECT_EQ(base64Encode({0xFB, 0xFF, 0x00}), "+/8A");
    EXPECT_EQ(encode(std::string(100, 'x')).find('\n'), std::string::npos);
    EXPECT_EQ(encode(std::string(100, 'x')).size(), 136u);
}

} // namespace
} // namespace vocafen
