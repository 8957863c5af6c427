#pragma once

#include "app/HostView.h"

class QMainWindow;
class QWidget;

namespace vocafen {
class KeyWindowHandlers;
}

namespace vocafen::ui {

class KeyWindow;

// HostView over the Qt windows. Controls are found by their object names, in the
// main window or, for the key boxes, in the key window while it is open. A
// control that is not there reads as empty and ignores what it is given.
class QtHostView final : public HostView {
public:
    static constexpr int kSliderMinimum = 1;
    static constexpr int kSliderMaximum = 15;
    // The voice id given for a position with no item: the service's default voice.
    static constexpr std::int32_t kNoItemValue = 0;

    explicit QtHostView(QMainWindow& mainWindow);

    // The handlers of the key window that showKeyWindow opens.
    void setKeyWindowHandlers(KeyWindowHandlers& handlers) { keyHandlers_ = &handlers; }
    // The key window while it is open, otherwise null.
    KeyWindow* keyWindow() const { return keyWindow_; }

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

private:
    template <typename Widget> Widget* find(Control control) const;
    // The window a modal dialog belongs over: the key window while it is open.
    QWidget& dialogParent() const;

    QMainWindow& mainWindow_;
    KeyWindowHandlers* keyHandlers_ = nullptr;
    KeyWindow* keyWindow_ = nullptr; // lives on showKeyWindow's stack
};

} // namespace vocafen::ui
