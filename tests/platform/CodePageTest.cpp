/*
 * Checks the code-page conversions between ANSI text, UTF-8 and UTF-16. Chinese characters must
 * map byte for byte in every direction and through the _ansi literal. Characters outside GBK must
 * round-trip as GB18030, and empty input must stay empty. Each invalid sequence must become one
 * U+FFFD while the text around it is kept.
 */
#include "platform/CodePage.h"

#include <gtest/gtest.h>

namespace vocafen::platform {
namespace {

// The same two characters as fixed bytes in both encodings, so every conversion can be compared
// exactly.
const std::string kNiHaoGbk("\xC4\xE3\xBA\xC3");          // 你好
const std::string kNiHaoUtf8("\xE4\xBD\xA0\xE5\xA5\xBD"); // 你好

TEST(CodePage, GbkCharactersKeepTheirBytesThroughEveryDirection) {
    EXPECT_EQ(utf8ToAnsi(kNiHaoUtf8), kNiHaoGbk);
    EXPECT_EQ(ansiToUtf8(kNiHaoGbk), kNiHaoUtf8);
    EXPECT_EQ(ansiToUtf16(kNiHaoGbk), u"你好");
    EXPECT_EQ(utf16ToAnsi(u"你好"), kNiHaoGbk);
    EXPECT_EQ(utf16ToUtf8(u"你好"), kNiHaoUtf8);
    EXPECT_EQ(utf8ToUtf16(kNiHaoUtf8), u"你好");
    EXPECT_EQ("你好"_ansi, kNiHaoGbk);
}

TEST(CodePage, CharactersOutsideGbkSurviveAsGb18030) {
    const std::u16string emoji = u"a\U0001F600b";
    EXPECT_EQ(ansiToUtf16(utf16ToAnsi(emoji)), emoji);
}

TEST(CodePage, EmptyTextsStayEmpty) {
    EXPECT_EQ(ansiToUtf16(""), u"");
    EXPECT_EQ(utf16ToAnsi(u""), "");
    EXPECT_EQ(utf8ToAnsi(""), "");
}

TEST(CodePage, InvalidBytesBecomeOneSubstituteEachAndTheRestIsKept) {
    // 0xFF is never valid in GB18030; a lone lead byte at the end is truncated.
    EXPECT_EQ(ansiToUtf16("a\xFF"
                          "b"),
              u"a\uFFFDb");
    EXPECT_EQ(ansiToUtf16("ab\xC4"), u"ab\uFFFD");
    EXPECT_EQ(utf8ToUtf16("x\xC3(y"), u"x\uFFFD(y");
    const std::u16string loneSurrogate{u'a', char16_t(0xD800), u'b'};
    EXPECT_EQ(utf16ToUtf8(loneSurrogate), "a\xEF\xBF\xBD"
                                          "b");
    // A lone surrogate has no GB18030 form and comes back as a single U+FFFD.
    EXPECT_EQ(ansiToUtf16(utf16ToAnsi(loneSurrogate)), u"a\uFFFDb");
}

} // namespace
} // namespace vocafen::platform
