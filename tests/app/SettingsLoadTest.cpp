/*
 * Runs loadSettings, resetDefaults and makeDirectoryTree against a real settings file in a fresh
 * temporary directory, with a RecordingHostView taking the place of the window. Each SettingsLoad
 * test builds a SettingsFile over the directory's ANSI path and runs a load or a reset. It then
 * compares the file's bytes, the SessionState fields and the host's recorded calls. Expected file
 * text is written as UTF-8 and passed through utf8ToAnsi, because the file on disk holds ANSI
 * bytes. Call logs are compared element by element, so the order of host calls is part of what is
 * tested.
 */
#include "app/SessionState.h"
#include "app/SettingsFile.h"
#include "platform/CodePage.h"
#include "support/FileContent.h"
#include "support/FileSizeLimit.h"
#include "support/RecordingHostView.h"
#include "support/TempDirectory.h"

#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace vocafen {
namespace {

using platform::utf8ToAnsi;
using test::readFileBytes;
using test::RecordingHostView;
using test::writeFileBytes;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// The voice list as every load fills it.
std::vector<std::string> voiceListFilling() {
    // Eleven items in catalogue order; each item's value is the voice id later read back through
    // getItemValue, e.g. position 4 carries 5003 and position 1 carries 0.
    return {"clearItems(组合框_语音库)",
            "addItem(组合框_语音库, \"度小宇\", 1)",
            "addItem(组合框_语音库, \"度小美\", 0)",
            "addItem(组合框_语音库, \"度逍遥（基础）\", 3)",
            "addItem(组合框_语音库, \"度丫丫\", 4)",
            "addItem(组合框_语音库, \"度逍遥（精品）\", 5003)",
            "addItem(组合框_语音库, \"度小鹿\", 5118)",
            "addItem(组合框_语音库, \"度博文\", 106)",
            "addItem(组合框_语音库, \"度小童\", 110)",
            "addItem(组合框_语音库, \"度小萌\", 111)",
            "addItem(组合框_语音库, \"度米朵\", 103)",
            "addItem(组合框_语音库, \"度小娇\", 5)"};
}

// Takes the first list by value, appends to that copy and returns it, so the caller's vector is
// left as it was.
std::vector<std::string> concat(std::vector<std::string> first,
                                const std::vector<std::string>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// The inode number lets a test tell a file replaced by a new file apart from one left in place,
// even when the bytes match.
ino_t inodeOf(const std::filesystem::path& path) {
    struct stat status {};
    ::stat(path.c_str(), &status);
    return status.st_ino;
}

// Each test gets its own temporary directory; the settings file 配置.ini and the mp3 folder are
// paths inside it.
class SettingsLoad : public ::testing::Test {
protected:
    std::filesystem::path iniFile() const { return run.path() / "配置.ini"; }
    std::filesystem::path mp3Folder() const { return run.path() / "mp3"; }
    // The bytes of the settings file as they stand on disk, shown as UTF-8.
    std::string iniText() const { return platform::ansiToUtf8(readFileBytes(iniFile())); }
    // UTF-8 text of the directory path, used to build the expected default save directory
    // runPath() + "/mp3".
    std::string runPath() const { return run.pathText(); }

    test::TempDirectory run;
    // Members initialise in declaration order, so run already exists when its path, converted to
    // ANSI, is handed to the SettingsFile.
    SettingsFile settings{utf8ToAnsi(run.pathText())};
    RecordingHostView host;
    SessionState state;
};

// With no file present, the load writes every default key in a fixed section order with CRLF line
// ends, gives the file mode 0600 and creates the mp3 folder. The session fields stay empty, so the
// defaults reach the file but not the state.
TEST_F(SettingsLoad, FirstStartWritesTheDefaultsToTheFileOnly) {
    loadSettings(host, state, settings);

    EXPECT_EQ(readFileBytes(iniFile()),
              utf8ToAnsi("[KEY]\r\nAPIKey=\r\nSecretKey=\r\n"
                         "[API]\r\n语速=5\r\n语调=5\r\n音量=9\r\n音库=0\r\n"
                         "[保存]\r\n目录=" +
                         runPath() + "/mp3\r\n"));
    EXPECT_EQ(test::filePermissions(iniFile()), 0600u);
    EXPECT_TRUE(std::filesystem::is_directory(mp3Folder()));

    // Every text field stays empty; only voiceId gets a value, read from the selected list item
    // (position 0 carries 1).
    for (const AnsiText* value : {&state.speed, &state.pitch, &state.volume, &state.voiceIndex,
                                  &state.saveDirectory, &state.apiKey, &state.secretKey})
        EXPECT_EQ(*value, "");
    EXPECT_EQ(state.voiceId, 1);

    // Sliders and labels keep what the fresh window shows.
    EXPECT_THAT(host.callLog(),
                ElementsAreArray(
                    concat(concat({"setText(编辑框_文本, \"\")", "setText(编辑框_保存路径, \"\")"},
                                  voiceListFilling()),
                           {"setSelection(组合框_语音库, 0)", "getSelection(组合框_语音库) -> 0",
                            "getItemValue(组合框_语音库, 0) -> 1"})));
    EXPECT_EQ(host.position(Control::滑块条_语速), 5);
    EXPECT_EQ(host.position(Control::滑块条_音量), 9);
    EXPECT_EQ(host.text(Control::标签_音量), "9");
}

// A second load over the file the first load wrote must read every value back and leave the file
// byte-identical and on the same inode, so nothing may write when no key is missing.
TEST_F(SettingsLoad, SecondStartReadsEverythingAndWritesNothing) {
    {
        // The first load uses its own window and state inside a scope, so the fixture's host
        // records only the second load's calls.
        RecordingHostView firstWindow;
        SessionState firstState;
        loadSettings(firstWindow, firstState, settings);
    }
    const std::string fileBefore = readFileBytes(iniFile());
    // The inode is checked as well as the bytes, because rewriting the same content would still
    // pass the byte comparison.
    const ino_t inodeBefore = inodeOf(iniFile());

    loadSettings(host, state, settings);

    EXPECT_EQ(readFileBytes(iniFile()), fileBefore);
    EXPECT_EQ(inodeOf(iniFile()), inodeBefore) << "the file was rewritten";
    EXPECT_EQ(state.speed, "5");
    EXPECT_EQ(state.pitch, "5");
    EXPECT_EQ(state.volume, "9");
    EXPECT_EQ(state.voiceIndex, "0");
    EXPECT_EQ(state.saveDirectory, utf8ToAnsi(runPath() + "/mp3"));
    EXPECT_EQ(state.voiceId, 1);
    // Unlike the first start, the log now sets each slider and then its label, followed by the
    // save path, because the stored values are no longer empty.
    EXPECT_THAT(host.callLog(),
                ElementsAreArray(
                    concat(concat({"setText(编辑框_文本, \"\")", "setPosition(滑块条_语速, 5)",
                                   "setText(标签_语速, \"5\")", "setPosition(滑块条_语调, 5)",
                                   "setText(标签_语调, \"5\")", "setPosition(滑块条_音量, 9)",
                                   "setText(标签_音量, \"9\")",
                                   "setText(编辑框_保存路径, \"" + runPath() + "/mp3\")"},
                                  voiceListFilling()),
                           {"setSelection(组合框_语音库, 0)", "getSelection(组合框_语音库) -> 0",
                            "getItemValue(组合框_语音库, 0) -> 1"})));
}

// Stored values reach the session as raw text, while slider positions come from the numeric
// prefix, e.g. 7.9 gives position 7 and the label keeps 7.9.
TEST_F(SettingsLoad, StoredValuesReachTheSessionAndTheControls) {
    writeFileBytes(iniFile(), utf8ToAnsi("[KEY]\r\nAPIKey=ak\r\nSecretKey=sk\r\n"
                                         "[API]\r\n语速=7.9\r\n语调=15\r\n音量=abc\r\n音库=4\r\n"
                                         "[保存]\r\n目录=/srv/声音\r\n"
                                         "[文本]\r\ntxt=第一行\r\n第二行\r\n"));
    const std::string fileBefore = readFileBytes(iniFile());

    loadSettings(host, state, settings);

    EXPECT_EQ(state.apiKey, "ak");
    EXPECT_EQ(state.secretKey, "sk");
    EXPECT_EQ(state.speed, "7.9");
    EXPECT_EQ(host.position(Control::滑块条_语速), 7);
    EXPECT_EQ(host.text(Control::标签_语速), "7.9");
    EXPECT_EQ(host.position(Control::滑块条_语调), 15);
    // Text that is no number stands at position 0, which the slider shows as 1.
    EXPECT_EQ(state.volume, "abc");
    EXPECT_EQ(host.position(Control::滑块条_音量), 1);
    EXPECT_EQ(host.text(Control::标签_音量), "abc");
    // 音库=4 selects item 4, whose value 5003 becomes the voiceId.
    EXPECT_EQ(host.selection(Control::组合框_语音库), 4);
    EXPECT_EQ(state.voiceId, 5003);
    EXPECT_EQ(host.text(Control::编辑框_保存路径), "/srv/声音"_ansi);
    EXPECT_EQ(host.text(Control::编辑框_文本), "第一行"_ansi) << "only the first line comes back";
    EXPECT_EQ(readFileBytes(iniFile()), fileBefore);
    // The file is untouched, and with a stored directory present the default mp3 folder is not
    // created.
    EXPECT_FALSE(std::filesystem::exists(mp3Folder()));
}

// Each case writes a stored 音库 text and then runs a fresh load. The numeric prefix picks the list
// position, e.g. 4.7 selects 4, and positions outside 0 to 10 leave nothing selected.
TEST_F(SettingsLoad, VoicePositionGivesTheVoiceId) {
    const struct {
        const char* stored;
        int selection;
        std::int32_t voiceId;
    } cases[] = {{"0", 0, 1},
                 {"1", 1, 0},
                 {"4", 4, 5003},
                 {"10", 10, 5},
                 {"4.7", 4, 5003},
                 // Outside the list nothing is selected and the id is 0.
                 {"11", -1, 0},
                 {"-1", -1, 0}};
    for (const auto& c : cases) {
        // Written through the same SettingsFile, so each iteration replaces the previous case's
        // value.
        settings.writeSetting("API", "音库"_ansi, c.stored);
        RecordingHostView window;
        SessionState session;
        loadSettings(window, session, settings);
        EXPECT_EQ(window.selection(Control::组合框_语音库), c.selection) << c.stored;
        EXPECT_EQ(session.voiceId, c.voiceId) << c.stored;
        // voiceIndex keeps the stored text unchanged, even for 4.7 or -1.
        EXPECT_EQ(session.voiceIndex, c.stored);
    }
}

// An empty 目录 value counts as missing: the default path is written to the file and the folder is
// created. The session and the edit box still keep the empty stored text.
TEST_F(SettingsLoad, AnEmptyStoredDirectoryGetsTheDefaultInTheFileOnly) {
    writeFileBytes(iniFile(), utf8ToAnsi("[KEY]\r\nAPIKey=a\r\nSecretKey=s\r\n"
                                         "[API]\r\n语速=5\r\n语调=5\r\n音量=9\r\n音库=0\r\n"
                                         "[保存]\r\n目录=\r\n"));
    loadSettings(host, state, settings);

    EXPECT_EQ(settings.readSetting("保存"_ansi, "目录"_ansi), utf8ToAnsi(runPath() + "/mp3"));
    EXPECT_TRUE(std::filesystem::is_directory(mp3Folder()));
    EXPECT_EQ(state.saveDirectory, "");
    EXPECT_EQ(host.text(Control::编辑框_保存路径), "");
}

// Names and values are read regardless of case and surrounding spaces, e.g. " apikey = ak " yields
// ak. Adding the missing keys must keep every existing line byte for byte.
TEST_F(SettingsLoad, AFileFromWindowsKeepsEveryOtherLine) {
    // Lower-case names, blanks, a comment and a foreign section, no 音库 and no
    // save directory yet, no line end at the very end.
    writeFileBytes(iniFile(), utf8ToAnsi("; written by hand\r\n"
                                         "[key]\r\n"
                                         " apikey = ak \r\n"
                                         "SECRETKEY=sk\r\n"
                                         "\r\n"
                                         "[Api]\r\n"
                                         "语速 = 3\r\n"
                                         "语调=4\r\n"
                                         "音量=6\r\n"
                                         "\r\n"
                                         "[Window]\r\n"
                                         "left=10"));
    loadSettings(host, state, settings);

    EXPECT_EQ(state.apiKey, "ak");
    EXPECT_EQ(state.secretKey, "sk");
    EXPECT_EQ(state.speed, "3");
    EXPECT_EQ(host.position(Control::滑块条_语速), 3);
    // The missing 音库 goes at the end of its own [Api] section, before the blank line. The missing
    // [保存] section goes after the last line, which first gets a CRLF.
    EXPECT_EQ(iniText(), "; written by hand\r\n"
                         "[key]\r\n"
                         " apikey = ak \r\n"
                         "SECRETKEY=sk\r\n"
                         "\r\n"
                         "[Api]\r\n"
                         "语速 = 3\r\n"
                         "语调=4\r\n"
                         "音量=6\r\n"
                         "音库=0\r\n"
                         "\r\n"
                         "[Window]\r\n"
                         "left=10\r\n"
                         "[保存]\r\n"
                         "目录=" +
                             runPath() + "/mp3\r\n");
}

// While the file cannot be written, the load's default writes fail, yet the file keeps its bytes
// and the load carries on with the values it has.
TEST_F(SettingsLoad, ASettingsFileThatCannotBeWrittenStaysAsItWas) {
    writeFileBytes(iniFile(), "[API]\r\n");
    {
        // The limit lives only inside this block, so it covers only the first load.
        test::FileSizeLimit diskFull(8);
        loadSettings(host, state, settings);
    }
    EXPECT_EQ(readFileBytes(iniFile()), "[API]\r\n");
    // Only these two entries may be present, so a failed write must leave no extra file in the
    // directory; the mp3 folder is still created.
    EXPECT_THAT(test::directoryEntries(run.path()), ElementsAre("mp3", "配置.ini"));
    EXPECT_EQ(state.voiceId, 1) << "the load goes on with what it has";

    // Mode 0444 makes the second load's writes fail through permissions instead of the limit.
    std::filesystem::permissions(iniFile(), std::filesystem::perms(0444));
    RecordingHostView window;
    SessionState session;
    loadSettings(window, session, settings);
    EXPECT_EQ(readFileBytes(iniFile()), "[API]\r\n") << "a read-only file";
}

// Reset writes defaults into every section except [KEY], clears the stored text to an empty txt,
// resets the state and controls, and then runs a full load. Unlike the first start, it does not
// create the mp3 folder.
TEST_F(SettingsLoad, ResetPutsEverythingButTheKeysBack) {
    writeFileBytes(iniFile(), utf8ToAnsi("[KEY]\r\nAPIKey=ak\r\nSecretKey=sk\r\n"
                                         "[API]\r\n语速=12\r\n语调=2\r\n音量=3\r\n音库=6\r\n"
                                         "[保存]\r\n目录=/elsewhere\r\n"
                                         "[文本]\r\ntxt=你好\r\n"));
    loadSettings(host, state, settings);
    // 音库=6 maps to 106, which confirms the stored values were loaded before the reset.
    ASSERT_EQ(state.voiceId, 106);
    // Clearing the log makes the comparisons below cover only the reset.
    host.forgetCalls();

    resetDefaults(host, state, settings);

    // The file keeps its section order and both keys; only the other values change.
    EXPECT_EQ(iniText(), "[KEY]\r\nAPIKey=ak\r\nSecretKey=sk\r\n"
                         "[API]\r\n语速=5\r\n语调=5\r\n音量=9\r\n音库=0\r\n"
                         "[保存]\r\n目录=" +
                             runPath() +
                             "/mp3\r\n"
                             "[文本]\r\ntxt=\r\n");
    EXPECT_EQ(state.speed, "5");
    EXPECT_EQ(state.pitch, "5");
    EXPECT_EQ(state.volume, "9");
    EXPECT_EQ(state.voiceIndex, "0");
    EXPECT_EQ(state.saveDirectory, utf8ToAnsi(runPath() + "/mp3"));
    EXPECT_EQ(state.apiKey, "ak");
    EXPECT_EQ(state.voiceId, 1);
    EXPECT_EQ(host.text(Control::编辑框_文本), "");
    EXPECT_EQ(host.position(Control::滑块条_语速), 5);
    EXPECT_EQ(host.position(Control::滑块条_语调), 5);
    EXPECT_EQ(host.position(Control::滑块条_音量), 9);
    EXPECT_EQ(host.selection(Control::组合框_语音库), 0);
    // The list still holds 11 items, so the load after the reset refills the list from empty
    // instead of appending.
    EXPECT_EQ(host.items(Control::组合框_语音库).size(), 11u);
    EXPECT_FALSE(std::filesystem::exists(mp3Folder())) << "the reset never creates the folder";

    const std::vector<std::string> log = host.callLog();
    // The first nine calls belong to the reset itself: positions, then labels, then selection and
    // voice id. log[9] is where the following load begins.
    ASSERT_GE(log.size(), 9u);
    EXPECT_THAT(std::vector<std::string>(log.begin(), log.begin() + 9),
                ElementsAre("setPosition(滑块条_语速, 5)", "setPosition(滑块条_语调, 5)",
                            "setPosition(滑块条_音量, 9)", "setText(标签_语速, \"5\")",
                            "setText(标签_语调, \"5\")", "setText(标签_音量, \"9\")",
                            "setSelection(组合框_语音库, 0)", "getSelection(组合框_语音库) -> 0",
                            "getItemValue(组合框_语音库, 0) -> 1"));
    EXPECT_EQ(log[9], "setText(编辑框_文本, \"\")") << "then the load runs";
}

// Builds ANSI paths under a fresh temporary directory for makeDirectoryTree.
class DirectoryTree : public ::testing::Test {
protected:
    AnsiText under(const std::string& relative) const {
        return utf8ToAnsi(temp.pathText() + "/" + relative);
    }
    test::TempDirectory temp;
};

// Every missing level is created, an existing tree still counts as success, and a trailing slash
// is accepted.
TEST_F(DirectoryTree, CreatesEveryLevel) {
    EXPECT_TRUE(makeDirectoryTree(under("a/声音/c")));
    EXPECT_TRUE(std::filesystem::is_directory(temp.path() / "a" / "声音" / "c"));
    EXPECT_TRUE(makeDirectoryTree(under("a/声音/c"))) << "existing levels are fine";
    EXPECT_TRUE(makeDirectoryTree(under("x/y/")));
    EXPECT_TRUE(std::filesystem::is_directory(temp.path() / "x" / "y"));
}

// Failure comes from a path through a regular file, from empty text and from text shorter than
// three characters. The one-character root succeeds because it already is a directory.
TEST_F(DirectoryTree, ReportsWhatCouldNotBeMade) {
    writeFileBytes(temp.path() / "file", "x");
    EXPECT_FALSE(makeDirectoryTree(under("file/sub")));
    EXPECT_FALSE(makeDirectoryTree(""));
    EXPECT_FALSE(makeDirectoryTree("zq")) << "fewer than three characters";
    // Checks that the relative name was not created in the current working directory either.
    EXPECT_FALSE(std::filesystem::exists("zq"));
    EXPECT_TRUE(makeDirectoryTree(temp.pathText().substr(0, 1))) << "'/' is a directory";
}

} // namespace
} // namespace vocafen
