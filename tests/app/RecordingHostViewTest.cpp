/*
 * Tests the RecordingHostView test double that the handler tests depend on. The tests check that
 * it starts with the main window's designed values. They also check that controls keep and clamp
 * what they are given and that every call is logged with its result. Queued answers to modal
 * questions are used in order. The key-window callback runs once for each showing, and misused
 * controls fail the running test.
 */
#include "support/RecordingHostView.h"

#include "platform/CodePage.h"

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace vocafen::test {
namespace {

using ::testing::ElementsAre;

TEST(RecordingHostView, StartsLikeTheDesignedWindow) {
    RecordingHostView host;
    // The same starting positions that MainWindow's buildControls gives the sliders: 5, 5 and 9.
    EXPECT_EQ(host.position(Control::滑块条_语速), 5);
    EXPECT_EQ(host.position(Control::滑块条_语调), 5);
    EXPECT_EQ(host.position(Control::滑块条_音量), 9);
    EXPECT_EQ(host.text(Control::标签_音量), "9");
    EXPECT_EQ(host.text(Control::编辑框_文本), textBoxHint());
    EXPECT_EQ(textBoxHint().size(), 107u);
    EXPECT_TRUE(host.items(Control::组合框_语音库).empty());
    // -1 means no item is selected.
    EXPECT_EQ(host.selection(Control::组合框_语音库), -1);
    EXPECT_TRUE(host.calls().empty());
}

TEST(RecordingHostView, ControlsBehaveAndEveryCallIsRecorded) {
    RecordingHostView host;
    // Positions are clamped as in QtHostView: 0 becomes 1 and 16 becomes 15, while the log keeps
    // the requested values.
    host.setPosition(Control::滑块条_语速, 0);
    host.setPosition(Control::滑块条_语调, 16);
    // The log escapes CR, LF, quotes and backslashes in text, as the expected entries below show.
    host.setText(Control::编辑框_文本, "两行\r\n\"q\"\\"_ansi);
    host.addItem(Control::组合框_语音库, "a", 7);
    // Position 1 is out of range in a one-item list, so the selection stays -1.
    host.setSelection(Control::组合框_语音库, 1);
    host.getSelection(Control::组合框_语音库);
    host.getItemValue(Control::组合框_语音库, 0);
    // A negative position gives 0, the same value as QtHostView's kNoItemValue.
    host.getItemValue(Control::组合框_语音库, -1);
    host.getText(Control::编辑框_文本);

    EXPECT_EQ(host.position(Control::滑块条_语速), 1);
    EXPECT_EQ(host.position(Control::滑块条_语调), 15);
    EXPECT_THAT(host.callLog(),
                ElementsAre("setPosition(滑块条_语速, 0)", "setPosition(滑块条_语调, 16)",
                            "setText(编辑框_文本, \"两行\\r\\n\\\"q\\\"\\\\\")",
                            "addItem(组合框_语音库, \"a\", 7)", "setSelection(组合框_语音库, 1)",
                            "getSelection(组合框_语音库) -> -1",
                            "getItemValue(组合框_语音库, 0) -> 7",
                            "getItemValue(组合框_语音库, -1) -> 0",
                            "getText(编辑框_文本) -> \"两行\\r\\n\\\"q\\\"\\\\\""));
    EXPECT_EQ(host.callsTo("setPosition").size(), 2u);
    host.clearItems(Control::组合框_语音库);
    EXPECT_TRUE(host.items(Control::组合框_语音库).empty());
}

TEST(RecordingHostView, ModalQuestionsTakeTheirAnswersInOrder) {
    RecordingHostView host;
    // Answers are used in order; after they run out, a message box answers OK (0) and a folder
    // choice comes back empty.
    host.answerMessageBox(1);
    host.answerFolderChoice("/home/我"_ansi);
    EXPECT_EQ(host.messageBox("是否保存？"_ansi, MessageButtons::OkCancel), 1);
    EXPECT_EQ(host.messageBox("done", MessageButtons::Ok), 0) << "unanswered: OK";
    EXPECT_EQ(host.browseForFolder("更改保存目录"_ansi), "/home/我"_ansi);
    EXPECT_EQ(host.browseForFolder("again"), "") << "unanswered: cancelled";
    host.openFolder("/tmp");
    host.openWebAddress("ai.baidu.com");

    EXPECT_THAT(host.messages(), ElementsAre("是否保存？"_ansi, "done"));
    EXPECT_THAT(host.folderTitles(), ElementsAre("更改保存目录"_ansi, "again"));
    EXPECT_THAT(host.openedFolders(), ElementsAre("/tmp"));
    EXPECT_THAT(host.openedWebAddresses(), ElementsAre("ai.baidu.com"));
    EXPECT_THAT(host.callLog(),
                ElementsAre("messageBox(\"是否保存？\", OkCancel) -> 1",
                            "messageBox(\"done\", Ok) -> 0",
                            "browseForFolder(\"更改保存目录\") -> \"/home/我\"",
                            "browseForFolder(\"again\") -> \"\"", "openFolder(\"/tmp\")",
                            "openWebAddress(\"ai.baidu.com\")"));
}

TEST(RecordingHostView, KeyWindowRunsItsSessionWhileOpen) {
    RecordingHostView host;
    // The callback runs on each showKeyWindow, and the text typed the first time is gone the
    // second time.
    host.whileKeyWindowShown([&] {
        EXPECT_TRUE(host.keyWindowOpen());
        EXPECT_EQ(host.text(Control::编辑框_API), "") << "a fresh window each time";
        host.userSetsText(Control::编辑框_API, "typed");
        host.closeKeyWindow();
        EXPECT_FALSE(host.keyWindowOpen());
    });
    host.showKeyWindow();
    host.showKeyWindow();
    EXPECT_FALSE(host.keyWindowOpen());
    EXPECT_EQ(host.keyWindowShowCount(), 2);
    // Each showing was closed once by the callback.
    EXPECT_EQ(host.keyWindowCloseCount(), 2);
    EXPECT_THAT(host.callLog(), ElementsAre("showKeyWindow()", "closeKeyWindow()",
                                            "showKeyWindow()", "closeKeyWindow()"));
}

TEST(RecordingHostView, MisusedControlsFailTheTest) {
    RecordingHostView host;
    // Misuse is reported as a nonfatal gtest failure whose message contains the given words.
    EXPECT_NONFATAL_FAILURE(host.setPosition(Control::编辑框_文本, 3), "not a slider");
    EXPECT_NONFATAL_FAILURE(host.setText(Control::滑块条_语速, "x"), "not a text control");
    EXPECT_NONFATAL_FAILURE(host.closeKeyWindow(), "not open");
    // Reading the text of a slider gives an empty string.
    EXPECT_EQ(host.text(Control::滑块条_语速), "");
}

} // namespace
} // namespace vocafen::test
