#pragma once

#include "app/HostView.h"

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace vocafen::test {

// One call that the program logic made on the host.
struct HostCall {
    std::string operation;              // "setText", "messageBox", ...
    std::optional<Control> control;     // the control it names, if any
    std::vector<std::string> arguments; // the other arguments, as describe() shows them
    std::optional<std::string> result;  // what the host answered, for calls that answer

    // The call as one readable UTF-8 line: texts in double quotes with C escapes
    // for line breaks, quotes and backslashes, an answer after "->". For example
    //   setText(编辑框_保存路径, "/run/mp3")
    //   setPosition(滑块条_语速, 7)
    //   getSelection(组合框_语音库) -> 4
    //   messageBox("是否保存？", OkCancel) -> 0
    std::string describe() const;
    bool operator==(const HostCall&) const = default;
};

void PrintTo(const HostCall& call, std::ostream* out);

// A HostView without windows, for testing the program logic. It behaves like
// the designed windows (sliders at 5, 5 and 9 and clamped to 1..15, a voice
// list that selects nothing outside its items, a text box showing its hint),
// records every call in order, and answers modal questions from queues the
// test fills beforehand. Using a control for what it is not (a slider's text,
// a text box's position) fails the running test.
//
// Questions nobody answered beforehand: a message box answers 0 (OK), the
// folder chooser answers empty text (cancelled). getItemValue for a position
// that holds no item answers 0, the value a list item without data gives.
class RecordingHostView : public HostView {
public:
    struct Item {
        AnsiText text;
        std::int32_t value = 0;
        bool operator==(const Item&) const = default;
    };

    static constexpr int kMinimumPosition = 1;
    static constexpr int kMaximumPosition = 15;

    RecordingHostView();

    // HostView: every call is recorded.
    void setText(Control control, const AnsiText& text) override;
    AnsiText getText(Control control) override;
    void setPosition(Control slider, int position) override;
    int getPosition(Control slider) override;
    void clearItems(Control list) override;
    void addItem(Control list, const AnsiText& text, std::int32_t value) override;
    void setSelection(Control list, int position) override;
    int getSelection(Control list) override;
    std::int32_t getItemValue(Control list, int position) override;
    int messageBox(const AnsiText& text, MessageButtons buttons) override;
    AnsiText browseForFolder(const AnsiText& title) override;
    void openFolder(const AnsiText& directory) override;
    void openWebAddress(const AnsiText& address) override;
    void showKeyWindow() override;
    void closeKeyWindow() override;

    // The calls so far, in order, and the same as readable lines.
    const std::vector<HostCall>& calls() const { return calls_; }
    std::vector<std::string> callLog() const;
    // The calls of one operation ("setText"), in order.
    std::vector<HostCall> callsTo(std::string_view operation) const;
    // Forgets the calls so far (the controls keep their content), so that a
    // test can look at what one step alone did.
    void forgetCalls() { calls_.clear(); }

    // What the controls hold now, read without recording.
    AnsiText text(Control control) const;
    int position(Control slider) const;
    const std::vector<Item>& items(Control list) const;
    int selection(Control list) const;

    // The user at work, not recorded: what a handler finds when the window
    // layer calls it after the user changed a control.
    void userSetsText(Control control, const AnsiText& text);
    void userMovesSlider(Control slider, int position);
    void userSelectsItem(Control list, int position);

    // Answers for the next modal questions, used first-in first-out.
    void answerMessageBox(int answer) { messageBoxAnswers_.push_back(answer); }
    void answerFolderChoice(const AnsiText& directory) { folderAnswers_.push_back(directory); }

    // Texts the logic showed or opened, in order.
    const std::vector<AnsiText>& messages() const { return messages_; }
    const std::vector<AnsiText>& folderTitles() const { return folderTitles_; }
    const std::vector<AnsiText>& openedFolders() const { return openedFolders_; }
    const std::vector<AnsiText>& openedWebAddresses() const { return openedWebAddresses_; }

    // The key window. `whileKeyWindowShown` runs inside every showKeyWindow
    // while the window counts as open (its boxes fresh and empty), standing in
    // for the window's created handler and the user; the window counts as
    // closed again when it returns or when the logic calls closeKeyWindow.
    void whileKeyWindowShown(std::function<void()> session) {
        keyWindowSession_ = std::move(session);
    }
    bool keyWindowOpen() const { return keyWindowOpen_; }
    int keyWindowShowCount() const { return keyWindowShowCount_; }
    int keyWindowCloseCount() const { return keyWindowCloseCount_; }

private:
    enum class Kind { Text, Slider, List };
    static Kind kindOf(Control control);
    bool expectKind(Control control, Kind kind, std::string_view operation) const;
    void record(std::string operation, std::optional<Control> control,
                std::vector<std::string> arguments = {},
                std::optional<std::string> result = std::nullopt);

    std::vector<HostCall> calls_;
    std::map<Control, AnsiText> texts_;
    std::map<Control, int> positions_;
    std::vector<Item> voiceItems_;
    int voiceSelection_ = -1;
    std::deque<int> messageBoxAnswers_;
    std::deque<AnsiText> folderAnswers_;
    std::vector<AnsiText> messages_;
    std::vector<AnsiText> folderTitles_;
    std::vector<AnsiText> openedFolders_;
    std::vector<AnsiText> openedWebAddresses_;
    std::function<void()> keyWindowSession_;
    bool keyWindowOpen_ = false;
    int keyWindowShowCount_ = 0;
    int keyWindowCloseCount_ = 0;
};

// The hint the main window's text box shows before the settings are loaded.
AnsiText textBoxHint();

} // namespace vocafen::test
