#pragma once

#include "platform/TextTypes.h"

#include <cstdint>

namespace vocafen {

// The controls that the program logic reaches, named as in the window data.
// The first nine live in the main window, the last two in the key window.
enum class Control {
    编辑框_文本,
    编辑框_保存路径,
    标签_语速,
    标签_语调,
    标签_音量,
    滑块条_语速,
    滑块条_语调,
    滑块条_音量,
    组合框_语音库,
    编辑框_API,
    编辑框_Secret,
};

// The control's name as the window layer knows it (Qt objectName), in UTF-8.
const char* controlName(Control control);

enum class MessageButtons { Ok = 0, OkCancel = 1 };

// Everything the program logic does to its two windows. All calls are
// synchronous and run on the GUI thread; texts are ANSI texts.
class HostView {
public:
    virtual ~HostView() = default;

    // The whole content or caption becomes `text`, with no length limit.
    virtual void setText(Control control, const AnsiText& text) = 0;
    virtual AnsiText getText(Control control) = 0;

    // Sliders run from 1 to 15; a position outside goes to the nearer end.
    // Never raises the slider's change event.
    virtual void setPosition(Control slider, int position) = 0;
    virtual int getPosition(Control slider) = 0;

    // Voice list. None of these raises the list's change event.
    virtual void clearItems(Control list) = 0;
    virtual void addItem(Control list, const AnsiText& text, std::int32_t value) = 0;
    // A position with no item leaves no item selected.
    virtual void setSelection(Control list, int position) = 0;
    // -1 when no item is selected.
    virtual int getSelection(Control list) = 0;
    virtual std::int32_t getItemValue(Control list, int position) = 0;

    // Modal; returns 0 only when OK was pressed.
    virtual int messageBox(const AnsiText& text, MessageButtons buttons) = 0;
    // Modal folder chooser; the chosen directory's full path, or empty on cancel.
    virtual AnsiText browseForFolder(const AnsiText& title) = 0;
    virtual void openFolder(const AnsiText& directory) = 0;
    // The address may come without a scheme.
    virtual void openWebAddress(const AnsiText& address) = 0;

    // Shows the key window fully modal; returns when it has been closed.
    virtual void showKeyWindow() = 0;
    virtual void closeKeyWindow() = 0;
};

} // namespace vocafen
