/*
 * Tests the platform file helpers inside a temporary directory. They cover the run directory,
 * directory checks and creation with ANSI paths that reach the disk as UTF-8, and
 * writeFileAtomically with readWholeFile. The write tests check both the bytes and the permission
 * bits, and they list the directory afterwards, so any leftover temporary file fails them.
 * FileSizeLimit is held only in an inner scope around a write that is expected to fail.
 */
#include "platform/Files.h"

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
using test::filePermissions;
using test::readFileBytes;
using test::writeFileBytes;
using ::testing::ElementsAre;

// umask can only be read by setting it, so it is set to 0 and restored at once. With a umask of
// 022, 0600 stays 0600 and 0666 becomes 0644.
unsigned currentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

TEST(Files, RunDirectoryIsTheExecutablesFolderWithoutTrailingSlash) {
    // /proc/self/exe names the running binary. Its canonical parent has no trailing slash, and
    // runDirectory returns ANSI text, so it is converted before comparing.
    const auto expected = std::filesystem::canonical("/proc/self/exe").parent_path().string();
    EXPECT_EQ(ansiToUtf8(runDirectory()), expected);
}

// createDirectory makes one level. It returns false when the folder exists or its parent is
// missing, and isDirectory is false for a regular file.
TEST(Files, DirectoriesWithChineseNamesReachTheDiskAsUtf8) {
    test::TempDirectory temp;
    const AnsiText folder = utf8ToAnsi(temp.pathText()) + "/保存目录"_ansi;
    EXPECT_FALSE(isDirectory(folder));
    EXPECT_TRUE(createDirectory(folder));
    EXPECT_TRUE(std::filesystem::is_directory(temp.path() / "保存目录"));
    EXPECT_TRUE(isDirectory(folder));
    EXPECT_FALSE(createDirectory(folder)) << "an existing level is reported as not made";

    writeFileBytes(temp.path() / "file", "x");
    EXPECT_FALSE(isDirectory(utf8ToAnsi(temp.pathText()) + "/file"));
    EXPECT_FALSE(createDirectory(utf8ToAnsi(temp.pathText()) + "/missing/level"));
}

class AtomicWrite : public ::testing::Test {
protected:
    AnsiText pathOf(const char* name) const { return utf8ToAnsi(temp.pathText()) + "/" + name; }
    test::TempDirectory temp;
};

TEST_F(AtomicWrite, NewFileGetsTheBytesAndTheRequestedPermissions) {
    // The view has an explicit length of 7, so the NUL in the middle is written too.
    ASSERT_TRUE(writeFileAtomically(pathOf("a.bin"), std::string_view("one\0two", 7), 0600));
    EXPECT_EQ(readFileBytes(temp.path() / "a.bin"), std::string("one\0two", 7));
    EXPECT_EQ(filePermissions(temp.path() / "a.bin"), 0600u & ~currentUmask());

    ASSERT_TRUE(writeFileAtomically(pathOf("b.mp3"), ByteBuffer{0xFF, 0xFB, 0x90}));
    EXPECT_EQ(readFileBytes(temp.path() / "b.mp3"), "\xFF\xFB\x90");
    // Without a mode, a new file gets 0666 less the umask.
    EXPECT_EQ(filePermissions(temp.path() / "b.mp3"), 0666u & ~currentUmask());
    EXPECT_THAT(directoryEntries(temp.path()), ElementsAre("a.bin", "b.mp3"));
}

TEST_F(AtomicWrite, EmptyContentMakesAnEmptyFile) {
    ASSERT_TRUE(writeFileAtomically(pathOf("empty"), std::string_view()));
    EXPECT_TRUE(std::filesystem::is_regular_file(temp.path() / "empty"));
    EXPECT_EQ(std::filesystem::file_size(temp.path() / "empty"), 0u);
}

// The old file's 0640 survives instead of the requested 0600, and none of the longer old bytes
// remain.
TEST_F(AtomicWrite, ExistingFileIsReplacedWholeAndKeepsItsPermissions) {
    writeFileBytes(temp.path() / "settings", "a much longer old content\r\n");
    std::filesystem::permissions(temp.path() / "settings", std::filesystem::perms(0640));

    ASSERT_TRUE(writeFileAtomically(pathOf("settings"), std::string_view("new"), 0600));
    EXPECT_EQ(readFileBytes(temp.path() / "settings"), "new");
    EXPECT_EQ(filePermissions(temp.path() / "settings"), 0640u);
    EXPECT_THAT(directoryEntries(temp.path()), ElementsAre("settings"));
}

// The write fails under the size limit. The old content must still be there, and the listing
// proves no temporary file was left.
TEST_F(AtomicWrite, FailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
    writeFileBytes(temp.path() / "settings", "old");
    {
        test::FileSizeLimit diskFull(4);
        EXPECT_FALSE(writeFileAtomically(pathOf("settings"), std::string_view("longer than four")));
    }
    EXPECT_EQ(readFileBytes(temp.path() / "settings"), "old");
    EXPECT_THAT(directoryEntries(temp.path()), ElementsAre("settings"));
}

// Mode 0444 makes the write fail, and the content stays as it was.
TEST_F(AtomicWrite, AReadOnlyFileIsNotReplaced) {
    writeFileBytes(temp.path() / "settings", "old");
    std::filesystem::permissions(temp.path() / "settings", std::filesystem::perms(0444));
    EXPECT_FALSE(writeFileAtomically(pathOf("settings"), std::string_view("new")));
    EXPECT_EQ(readFileBytes(temp.path() / "settings"), "old");
    EXPECT_THAT(directoryEntries(temp.path()), ElementsAre("settings"));
}

// A directory, a path under a missing folder, and a path ending in a slash are all refused, and
// none of them leaves anything behind.
TEST_F(AtomicWrite, TargetsThatCannotBeAFileAreRefused) {
    std::filesystem::create_directory(temp.path() / "folder");
    EXPECT_FALSE(writeFileAtomically(pathOf("folder"), std::string_view("x")));
    EXPECT_FALSE(writeFileAtomically(pathOf("missing/file"), std::string_view("x")));
    EXPECT_FALSE(writeFileAtomically(pathOf("folder/"), std::string_view("x")));
    EXPECT_THAT(directoryEntries(temp.path()), ElementsAre("folder"));
    EXPECT_TRUE(directoryEntries(temp.path() / "folder").empty());
}

// i*7 truncated to a char covers all 256 byte values, NUL among them, so any byte altered or
// dropped on the way shows up.
TEST_F(AtomicWrite, ReadWholeFileGivesBackExactlyWhatWasWritten) {
    std::string bytes(100000, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7);
    ASSERT_TRUE(writeFileAtomically(pathOf("big"), bytes));
    ByteBuffer read;
    ASSERT_TRUE(readWholeFile(pathOf("big"), read));
    EXPECT_EQ(std::string(read.begin(), read.end()), bytes);

    // A failed read empties the output instead of keeping its previous content. Reading a
    // directory also fails.
    std::string text = "stale";
    EXPECT_FALSE(readWholeFile(pathOf("missing"), text));
    EXPECT_TRUE(text.empty());
    std::filesystem::create_directory(temp.path() / "folder");
    EXPECT_FALSE(readWholeFile(pathOf("folder"), text));
}

} // namespace
} // namespace vocafen::platform
