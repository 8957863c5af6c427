/*
 * Tests SettingsFile and settingPosition. They cover where the settings file and the default save
 * directory lie, and the file's exact bytes after updates. A write into a missing directory is
 * silent and changes nothing. Setting text is turned into a slider position by truncating, with
 * overflow saturating to the int limits.
 */
#include "app/SettingsFile.h"

#include "platform/CodePage.h"
#include "support/FileContent.h"
#include "support/TempDirectory.h"

#include <climits>
#include <filesystem>
#include <gtest/gtest.h>

namespace vocafen {
namespace {

using platform::utf8ToAnsi;
using test::readFileBytes;

class SettingsFileTest : public ::testing::Test {
protected:
    std::filesystem::path iniFile() const { return run.path() / "配置.ini"; }

    test::TempDirectory run;
    SettingsFile settings{utf8ToAnsi(run.pathText())};
};

TEST_F(SettingsFileTest, PathsLieInTheRunDirectory) {
    // The settings file is 配置.ini directly in the run directory.
    EXPECT_EQ(settings.settingsFilePath(), utf8ToAnsi(run.pathText()) + "/配置.ini"_ansi);
    EXPECT_EQ(settings.defaultSaveDirectory(), utf8ToAnsi(run.pathText()) + "/mp3");
}

TEST_F(SettingsFileTest, KeysAreStoredInGb18030WithWindowsLineEnds) {
    EXPECT_EQ(settings.readSetting("API", "语速"_ansi), "");
    settings.writeSetting("API", "语速"_ansi, "7");
    settings.writeSetting("文本"_ansi, "txt", "你好"_ansi);
    // Rewriting a key replaces its value in place: [API] stays first and the [文本] section written
    // in between stays after it.
    settings.writeSetting("API", "语速"_ansi, "8");
    EXPECT_EQ(readFileBytes(iniFile()), "[API]\r\n\xD3\xEF\xCB\xD9=8\r\n"
                                        "[\xCE\xC4\xB1\xBE]\r\ntxt=\xC4\xE3\xBA\xC3\r\n");
    EXPECT_EQ(settings.readSetting("API", "语速"_ansi), "8");
    EXPECT_EQ(settings.readSetting("文本"_ansi, "txt"), "你好"_ansi);
}

TEST_F(SettingsFileTest, AWriteThatFailsIsSilentAndChangesNothing) {
    // The directory does not exist, so the write fails.
    SettingsFile nowhere(utf8ToAnsi(run.pathText()) + "/missing");
    nowhere.writeSetting("API", "语速"_ansi, "7");
    EXPECT_EQ(nowhere.readSetting("API", "语速"_ansi), "");
    // The failed write does not create the directory.
    EXPECT_FALSE(std::filesystem::exists(run.path() / "missing"));
}

// Examples: "7.9" gives 7, "-7.9" gives -7, ".5" gives 0, "12abc" gives 12, and values past the
// int range saturate.
TEST(SettingPosition, IsTheDecimalNumberTruncatedTowardZero) {
    const std::pair<AnsiText, int> cases[] = {
        {"", 0},
        {"7", 7},
        {"7.9", 7},
        {"15", 15},
        {"-7.9", -7},
        {"+3", 3},
        {"abc", 0},
        {"12abc", 12},
        {".5", 0},
        {"0012", 12},
        {"-", 0},
        {"99999999999", INT_MAX},
        {"-99999999999", INT_MIN},
    };
    // Prints the input text, so a failure shows which case it was.
    for (const auto& [text, position] : cases)
        EXPECT_EQ(settingPosition(text), position) << "'" << text << "'";
}

} // namespace
} // namespace vocafen
