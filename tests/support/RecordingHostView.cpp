/*
 * Provides a fake host view for tests: each operation the code under test calls is logged as a
 * HostCall with its control, quoted arguments and result, while the view keeps simple state for
 * text controls, three sliders and one voice list. Tests queue answers for message boxes and
 * folder choices, change state as a user would through the user* methods, which log nothing, and
 * read the log back through callLog() or callsTo(). An operation on the wrong kind of control is
 * reported as a gtest failure and leaves state unchanged.
 */
#include "support/RecordingHostView.h"

#include "platform/CodePage.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace vocafen::test {
namespace {

// Converts to UTF-8 and escapes CR, LF, double quote and backslash, so text holding a, a line feed
// and b logs as the six characters "a\nb" with its quotes.
std::string quotedText(const AnsiText& text) {
    std::string out = "\"";
    for (const char c : platform::ansiToUtf8(text)) {
        switch (c) {
        case '\r':
            out += "\\r";
            break;
        case '\n':
            out += "\\n";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        default:
            out += c;
        }
    }
    return out + "\"";
}

const char* buttonsName(MessageButtons buttons) {
    return buttons == MessageButtons::OkCancel ? "OkCancel" : "Ok";
}

} // namespace

// Builds one log line such as setPosition(<control>, 7) or getPosition(<control>) -> 5, with the
// control first when there is one and commas only between items.
std::string HostCall::describe() const {
    std::string line = operation + "(";
    bool first = true;
    const auto separate = [&] {
        if (!first)
            line += ", ";
        first = false;
    };
    if (control) {
        separate();
        line += controlName(*control);
    }
    for (const std::string& argument : arguments) {
        separate();
        line += argument;
    }
    line += ")";
    if (result)
        line += " -> " + *result;
    return line;
}

// The gtest printer hook, so a failed comparison of HostCall values prints the described line.
void PrintTo(const HostCall& call, std::ostream* out) {
    *out << call.describe();
}

AnsiText textBoxHint() {
    return "合成的文本，使用UTF-8编码。不超过60个汉字或者字母数字。文本在百度服务器内转换为GBK后，"
           "长度必须小于120字节。"_ansi;
}

// Starting state: the text box holds the hint, each label agrees with its slider, and the path and
// key fields are empty.
RecordingHostView::RecordingHostView() {
    texts_[Control::编辑框_文本] = textBoxHint();
    texts_[Control::编辑框_保存路径] = "";
    texts_[Control::标签_语速] = "5";
    texts_[Control::标签_语调] = "5";
    texts_[Control::标签_音量] = "9";
    texts_[Control::编辑框_API] = "";
    texts_[Control::编辑框_Secret] = "";
    positions_[Control::滑块条_语速] = 5;
    positions_[Control::滑块条_语调] = 5;
    positions_[Control::滑块条_音量] = 9;
}

// Only the three sliders and 组合框_语音库 are special; every other control counts as a text control.
RecordingHostView::Kind RecordingHostView::kindOf(Control control) {
    switch (control) {
    case Control::滑块条_语速:
    case Control::滑块条_语调:
    case Control::滑块条_音量:
        return Kind::Slider;
    case Control::组合框_语音库:
        return Kind::List;
    default:
        return Kind::Text;
    }
}

bool RecordingHostView::expectKind(Control control, Kind kind, std::string_view operation) const {
    if (kindOf(control) == kind)
        return true;
    // Indexed by the Kind value, so the names must stay in the order of Kind's enumerators.
    static constexpr const char* kKindNames[] = {"text control", "slider", "list"};
    ADD_FAILURE() << operation << " on " << controlName(control) << ", which is not a "
                  << kKindNames[static_cast<int>(kind)];
    return false;
}

void RecordingHostView::record(std::string operation, std::optional<Control> control,
                               std::vector<std::string> arguments,
                               std::optional<std::string> result) {
    calls_.push_back({std::move(operation), control, std::move(arguments), std::move(result)});
}

void RecordingHostView::setText(Control control, const AnsiText& text) {
    // The call is logged before the kind check, so a misused call still appears in the log as well
    // as failing the test.
    record("setText", control, {quotedText(text)});
    if (expectKind(control, Kind::Text, "setText"))
        texts_[control] = text;
}

AnsiText RecordingHostView::getText(Control control) {
    // operator[] inserts an empty entry for a text control that was never set.
    const AnsiText content = expectKind(control, Kind::Text, "getText") ? texts_[control] : "";
    record("getText", control, {}, quotedText(content));
    return content;
}

void RecordingHostView::setPosition(Control slider, int position) {
    // The log keeps the requested number, while the stored position is clamped to the slider
    // range.
    record("setPosition", slider, {std::to_string(position)});
    if (expectKind(slider, Kind::Slider, "setPosition"))
        positions_[slider] = std::clamp(position, kMinimumPosition, kMaximumPosition);
}

int RecordingHostView::getPosition(Control slider) {
    const int position = expectKind(slider, Kind::Slider, "getPosition") ? positions_[slider] : 0;
    record("getPosition", slider, {}, std::to_string(position));
    return position;
}

void RecordingHostView::clearItems(Control list) {
    record("clearItems", list);
    if (!expectKind(list, Kind::List, "clearItems"))
        return;
    voiceItems_.clear();
    // Clearing also drops the selection to -1, the value for no item.
    voiceSelection_ = -1;
}

void RecordingHostView::addItem(Control list, const AnsiText& text, std::int32_t value) {
    record("addItem", list, {quotedText(text), std::to_string(value)});
    if (expectKind(list, Kind::List, "addItem"))
        voiceItems_.push_back({text, value});
}

void RecordingHostView::setSelection(Control list, int position) {
    record("setSelection", list, {std::to_string(position)});
    // Goes through userSelectsItem, so a position outside the list selects nothing (-1).
    if (expectKind(list, Kind::List, "setSelection"))
        userSelectsItem(list, position);
}

int RecordingHostView::getSelection(Control list) {
    const int selected = expectKind(list, Kind::List, "getSelection") ? voiceSelection_ : -1;
    record("getSelection", list, {}, std::to_string(selected));
    return selected;
}

std::int32_t RecordingHostView::getItemValue(Control list, int position) {
    std::int32_t value = 0;
    // Out-of-range positions and non-list controls give 0.
    if (expectKind(list, Kind::List, "getItemValue") && position >= 0 &&
        static_cast<std::size_t>(position) < voiceItems_.size())
        value = voiceItems_[static_cast<std::size_t>(position)].value;
    record("getItemValue", list, {std::to_string(position)}, std::to_string(value));
    return value;
}

int RecordingHostView::messageBox(const AnsiText& text, MessageButtons buttons) {
    int answer = 0;
    // Answers are used in queue order; with none queued the box returns 0.
    if (!messageBoxAnswers_.empty()) {
        answer = messageBoxAnswers_.front();
        messageBoxAnswers_.pop_front();
    }
    messages_.push_back(text);
    record("messageBox", std::nullopt, {quotedText(text), buttonsName(buttons)},
           std::to_string(answer));
    return answer;
}

AnsiText RecordingHostView::browseForFolder(const AnsiText& title) {
    AnsiText chosen;
    // With no queued folder the result is an empty text.
    if (!folderAnswers_.empty()) {
        chosen = folderAnswers_.front();
        folderAnswers_.pop_front();
    }
    folderTitles_.push_back(title);
    record("browseForFolder", std::nullopt, {quotedText(title)}, quotedText(chosen));
    return chosen;
}

void RecordingHostView::openFolder(const AnsiText& directory) {
    openedFolders_.push_back(directory);
    record("openFolder", std::nullopt, {quotedText(directory)});
}

void RecordingHostView::openWebAddress(const AnsiText& address) {
    openedWebAddresses_.push_back(address);
    record("openWebAddress", std::nullopt, {quotedText(address)});
}

void RecordingHostView::showKeyWindow() {
    record("showKeyWindow", std::nullopt);
    // Showing again while the window is open fails the test and leaves the open session alone.
    if (keyWindowOpen_) {
        ADD_FAILURE() << "showKeyWindow while the key window is open";
        return;
    }
    ++keyWindowShowCount_;
    keyWindowOpen_ = true;
    // Each session starts with empty key fields, whatever an earlier session left.
    texts_[Control::编辑框_API] = "";
    texts_[Control::编辑框_Secret] = "";
    // The session callback runs inside this call and may type into the fields and call
    // closeKeyWindow; either way the window counts as closed once it returns.
    if (keyWindowSession_)
        keyWindowSession_();
    keyWindowOpen_ = false;
}

void RecordingHostView::closeKeyWindow() {
    record("closeKeyWindow", std::nullopt);
    // Counted even when the window is not open, so tests can see stray closes.
    ++keyWindowCloseCount_;
    if (!keyWindowOpen_)
        ADD_FAILURE() << "closeKeyWindow while the key window is not open";
    keyWindowOpen_ = false;
}

std::vector<std::string> RecordingHostView::callLog() const {
    std::vector<std::string> lines;
    lines.reserve(calls_.size());
    for (const HostCall& call : calls_)
        lines.push_back(call.describe());
    return lines;
}

std::vector<HostCall> RecordingHostView::callsTo(std::string_view operation) const {
    std::vector<HostCall> matching;
    for (const HostCall& call : calls_) {
        if (call.operation == operation)
            matching.push_back(call);
    }
    return matching;
}

AnsiText RecordingHostView::text(Control control) const {
    const auto found = texts_.find(control);
    // Const lookup: an unset control gives empty text without inserting an entry.
    return found == texts_.end() ? AnsiText() : found->second;
}

int RecordingHostView::position(Control slider) const {
    const auto found = positions_.find(slider);
    return found == positions_.end() ? 0 : found->second;
}

const std::vector<RecordingHostView::Item>& RecordingHostView::items(Control list) const {
    // Reports a non-list control but still returns the single voice list.
    expectKind(list, Kind::List, "items");
    return voiceItems_;
}

int RecordingHostView::selection(Control list) const {
    expectKind(list, Kind::List, "selection");
    return voiceSelection_;
}

void RecordingHostView::userSetsText(Control control, const AnsiText& text) {
    // Changes state without logging, as a user's edit that the code under test did not ask for.
    if (expectKind(control, Kind::Text, "userSetsText"))
        texts_[control] = text;
}

void RecordingHostView::userMovesSlider(Control slider, int position) {
    if (expectKind(slider, Kind::Slider, "userMovesSlider"))
        positions_[slider] = std::clamp(position, kMinimumPosition, kMaximumPosition);
}

void RecordingHostView::userSelectsItem(Control list, int position) {
    if (!expectKind(list, Kind::List, "userSelectsItem"))
        return;
    // Any position outside the items, including -1, clears the selection.
    const bool holdsItem = position >= 0 && static_cast<std::size_t>(position) < voiceItems_.size();
    voiceSelection_ = holdsItem ? position : -1;
}

} // namespace vocafen::test
