/*
 * Tests the INI profile code. profileValue and withProfileValue work on file text in memory, and
 * readProfileString and writeProfileString apply them to a file on disk. Names match after
 * trimming and without regard to ASCII case, and CRLF and LF files read alike. A write returns the
 * whole new text with one line changed or added, or nullopt for a name that cannot be stored. The
 * disk tests check owner-only creation, skipped unchanged writes, and untouched files after a
 * failure.
 */
#include "platform/PrivateProfile.h"

#include "platform/CodePage.h"
#include "support/FileContent.h"
#include "support/FileSizeLimit.h"
#include "support/TempDirectory.h"

#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace vocafen::platform {
namespace {

using test::directoryEntries;
using test::readFileBytes;
using test::writeFileBytes;
using ::testing::ElementsAre;

// A file as the Windows program and a user's editor may leave it: comments,
// other sections, odd case and blanks, a repeated key, no line end at the end.
std::string windowsFile() {
    return "; Vocafen\r\n"
           "[key]\r\n"
           "  apikey = abc123 \r\n"
           "SecretKey=s3cr=et\r\n"
           "\r\n"
           "[ API ]\r\n" +
           "语速=7\r\n"_ansi + "语速=9\r\n"_ansi +
           "Other=1\r\n"
           "\r\n"
           "[Extra]\r\n"
           "x=y\r\n" +
           "[保存]\r\n"_ansi + "目录=D:\\tools\\mp3"_ansi;
}

// Lookups ignore ASCII case, trim keys and values, split at the first = only, and take the first
// of repeated keys. A missing section or key gives empty text, and a comment line is never a
// section.
TEST(PrivateProfile, ReadsAsWindowsDoes) {
    const std::string file = windowsFile();
    struct Case {
        AnsiText section;
        AnsiText key;
        AnsiText expected;
    };
    const Case cases[] = {
        {"KEY", "APIKey", "abc123"}, {"Key", "secretkey", "s3cr=et"},
        {"API", "语速"_ansi, "7"},   {"api", "OTHER", "1"},
        {"Extra", "x", "y"},         {"保存"_ansi, "目录"_ansi, "D:\\tools\\mp3"},
        {"API", "missing", ""},      {"missing", "x", ""},
        {"; Vocafen", "x", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(profileValue(file, c.section, c.key), c.expected) << c.section << "/" << c.key;

    // Removing each CR turns the file into an LF-only file, and every lookup must still give the
    // same value.
    std::string lineFeedsOnly = file;
    for (std::size_t at = 0; (at = lineFeedsOnly.find("\r\n", at)) != std::string::npos;)
        lineFeedsOnly.erase(at, 1);
    for (const Case& c : cases)
        EXPECT_EQ(profileValue(lineFeedsOnly, c.section, c.key), c.expected) << "LF file";
}

// Sections named a and A are read as one and searched in file order. A new key goes into the first
// of them, while an existing key is changed where it stands.
TEST(PrivateProfile, ARepeatedSectionIsSearchedInFileOrder) {
    const std::string file = "[a]\r\nk=1\r\n[b]\r\n[A]\r\nk=2\r\nm=3\r\n";
    EXPECT_EQ(profileValue(file, "a", "k"), "1");
    EXPECT_EQ(profileValue(file, "a", "m"), "3");
    EXPECT_EQ(withProfileValue(file, "a", "m", "4"), "[a]\r\nk=1\r\n[b]\r\n[A]\r\nk=2\r\nm=4\r\n");
    EXPECT_EQ(withProfileValue(file, "a", "n", "5"),
              "[a]\r\nk=1\r\nn=5\r\n[b]\r\n[A]\r\nk=2\r\nm=3\r\n");
}

// Only single-byte letters are folded, so keys that differ only in the trail byte stay distinct.
TEST(PrivateProfile, DoubleByteNamesAreNotCaseFolded) {
    // The second byte of these two characters looks like 'A' and 'a'.
    const std::string file = "[s]\r\n\x81\x41=upper\r\n\x81\x61=lower\r\n";
    EXPECT_EQ(profileValue(file, "S", "\x81\x41"), "upper");
    EXPECT_EQ(profileValue(file, "S", "\x81\x61"), "lower");
}

// Each expected text is the original with one span replaced, so any other change to the file fails
// the test. A rewritten line loses its spaces but keeps the key's stored spelling.
TEST(PrivateProfile, WritesChangeOnlyTheirOwnLine) {
    const std::string file = windowsFile();
    struct Case {
        const char* what;
        AnsiText section;
        AnsiText key;
        AnsiText value;
        std::string from;
        std::string to;
    };
    // In the last case the value holds CRLF and a section line, and only the text before the first
    // break is stored.
    const Case cases[] = {
        {"replaced in place, spelling kept", "KEY", "APIKEY", "new", "  apikey = abc123 \r\n",
         "apikey=new\r\n"},
        {"first of two equal keys", "api", "语速"_ansi, "12", "语速=7\r\n"_ansi,
         "语速=12\r\n"_ansi},
        {"empty value", "Extra", "x", "", "x=y\r\n", "x=\r\n"},
        {"new key after the last key", "API", "音量"_ansi, "9", "Other=1\r\n",
         "Other=1\r\n音量=9\r\n"_ansi},
        {"new key after a last line without line end", "保存"_ansi, "k", "v",
         "目录=D:\\tools\\mp3"_ansi, "目录=D:\\tools\\mp3\r\nk=v\r\n"_ansi},
        {"new section at the end", "文本"_ansi, "txt", "hi", "目录=D:\\tools\\mp3"_ansi,
         "目录=D:\\tools\\mp3\r\n[文本]\r\ntxt=hi\r\n"_ansi},
        {"value kept up to its line break", "Extra", "x", "first\r\n[KEY]\r\nAPIKey=evil",
         "x=y\r\n", "x=first\r\n"},
    };
    for (const Case& c : cases) {
        std::string expected = file;
        const std::size_t at = expected.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.what;
        expected.replace(at, c.from.size(), c.to);
        EXPECT_EQ(withProfileValue(file, c.section, c.key, c.value), expected) << c.what;
    }
}

// Starting from empty text, each new section is appended with its key and later keys join it. No
// blank lines are inserted.
TEST(PrivateProfile, BuildsAFileFromNothingWithoutBlankLines) {
    std::string file;
    for (const auto& [section, key, value] :
         {std::tuple{"KEY", "APIKey", ""}, {"KEY", "SecretKey", ""}, {"API", "speed", "5"}})
        file = withProfileValue(file, section, key, value).value();
    EXPECT_EQ(file, "[KEY]\r\nAPIKey=\r\nSecretKey=\r\n[API]\r\nspeed=5\r\n");
}

// An existing line keeps its LF, but an added line is written with CRLF.
TEST(PrivateProfile, LineFeedFilesKeepTheirLines) {
    EXPECT_EQ(withProfileValue("[a]\nk=1\n[b]\n", "a", "k", "2"), "[a]\nk=2\n[b]\n");
    EXPECT_EQ(withProfileValue("[a]\nk=1\n[b]\n", "a", "n", "2"), "[a]\nk=1\nn=2\r\n[b]\n");
}

// The refused names are empty names, keys holding = or a line break, keys that look like a section
// or a comment, and section names holding ] or a line break.
TEST(PrivateProfile, NamesThatCannotBeStoredAreRefused) {
    const std::pair<AnsiText, AnsiText> names[] = {
        {"s", ""},   {"s", "a=b"}, {"s", "a\nb"}, {"s", "[x]"},
        {"s", ";x"}, {"", "k"},    {"a]b", "k"},  {"a\r\nb", "k"},
    };
    for (const auto& [section, key] : names)
        EXPECT_EQ(withProfileValue("[s]\r\n", section, key, "v"), std::nullopt)
            << section << "/" << key;
}

// The Chinese file name checks that ANSI paths are converted before they reach the file system.
class ProfileFile : public ::testing::Test {
protected:
    std::filesystem::path file() const { return temp.path() / "配置.ini"; }
    AnsiText path() const { return utf8ToAnsi(file().string()); }
    test::TempDirectory temp;
};

// A missing file reads as empty. Writing creates it with exactly 0600, whatever the umask.
TEST_F(ProfileFile, IsCreatedOwnerOnlyAndReadBack) {
    EXPECT_EQ(readProfileString(path(), "KEY", "APIKey"), "");
    ASSERT_TRUE(writeProfileString(path(), "KEY", "SecretKey", "s"));
    EXPECT_EQ(readFileBytes(file()), "[KEY]\r\nSecretKey=s\r\n");
    EXPECT_EQ(test::filePermissions(file()), 0600u);
    EXPECT_EQ(readProfileString(path(), "key", "secretkey"), "s");
}

// Matching inode numbers show that an unchanged value did not replace the file.
TEST_F(ProfileFile, AnUnchangedValueLeavesTheFileAlone) {
    writeFileBytes(file(), "[a]\r\nk=1\r\n");
    struct stat before {};
    ::stat(file().c_str(), &before);
    EXPECT_TRUE(writeProfileString(path(), "A", "K", "1"));
    struct stat after {};
    ::stat(file().c_str(), &after);
    EXPECT_EQ(before.st_ino, after.st_ino) << "the file was replaced";
    EXPECT_EQ(readFileBytes(file()), "[a]\r\nk=1\r\n");
}

// Under the size limit, both the file and the directory listing stay as they were. A write into a
// missing folder fails as well.
TEST_F(ProfileFile, AFailedWriteChangesNothingOnDisk) {
    writeFileBytes(file(), "[a]\r\nk=1\r\n");
    {
        test::FileSizeLimit diskFull(8);
        EXPECT_FALSE(writeProfileString(path(), "a", "k", "a longer value"));
    }
    EXPECT_EQ(readFileBytes(file()), "[a]\r\nk=1\r\n");
    EXPECT_THAT(directoryEntries(temp.path()), ElementsAre("配置.ini"));

    EXPECT_FALSE(writeProfileString(utf8ToAnsi(temp.pathText()) + "/missing/x.ini", "a", "k", "v"));
}

// A directory at the path reads as empty text and is not replaced by a file.
TEST_F(ProfileFile, AFileThatCannotBeReadReadsEmptyAndIsNotReplaced) {
    std::filesystem::create_directory(file());
    EXPECT_EQ(readProfileString(path(), "a", "k"), "");
    EXPECT_FALSE(writeProfileString(path(), "a", "k", "v"));
    EXPECT_TRUE(std::filesystem::is_directory(file()));
}

} // namespace
} // namespace vocafen::platform
