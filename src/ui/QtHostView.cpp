/*
 * Implements HostView over the Qt windows. Every call first turns a Control into a widget with
 * find, by object name, trying several widget types where a control could be more than one kind. A
 * control that is not found is ignored on writes and reads as empty, 0 or -1. Changes the program
 * makes run under QSignalBlocker, so only user actions reach the handlers. While showKeyWindow
 * runs, keyWindow_ points at the key window on its stack. That lets find reach the two key boxes
 * and puts modal dialogs above that window.
 */
#include "ui/QtHostView.h"

#include "app/KeyWindowHandlers.h"
#include "ui/AnsiQString.h"
#include "ui/ByteLimitedTextEdit.h"
#include "ui/CursorGuards.h"
#include "ui/KeyWindow.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QUrl>
#include <algorithm>

namespace vocafen::ui {
namespace {

// Only the API and Secret boxes live in the key window; every other control is looked up in the
// main window.
bool inKeyWindow(Control control) {
    return control == Control::编辑框_API || control == Control::编辑框_Secret;
}

} // namespace

QtHostView::QtHostView(QMainWindow& mainWindow) : mainWindow_(mainWindow) {}

// With the key window closed, keyWindow_ is null and lookups of the key boxes give nullptr.
// findChild searches all descendants for the first widget of type Widget with that name.
template <typename Widget> Widget* QtHostView::find(Control control) const {
    QWidget* window = inKeyWindow(control) ? static_cast<QWidget*>(keyWindow_)
                                           : static_cast<QWidget*>(&mainWindow_);
    if (window == nullptr)
        return nullptr;
    return window->findChild<Widget*>(QString::fromUtf8(controlName(control)));
}

// A message or folder dialog raised while the key window is open must sit above it, since that
// window is modal.
QWidget& QtHostView::dialogParent() const {
    if (keyWindow_ != nullptr)
        return *keyWindow_;
    return mainWindow_;
}

// The types are tried in order, and the first one found under the name takes the text; if none is
// found, nothing happens.
void QtHostView::setText(Control control, const AnsiText& text) {
    const QString content = toQString(text);
    if (auto* box = find<ByteLimitedTextEdit>(control))
        box->setProgramText(content);
    else if (auto* line = find<QLineEdit>(control))
        line->setText(content);
    else if (auto* label = find<QLabel>(control))
        label->setText(content);
}

// Reads from the same widget types in the same order as setText, and returns an empty AnsiText if
// none is found.
AnsiText QtHostView::getText(Control control) {
    if (auto* box = find<ByteLimitedTextEdit>(control))
        return toAnsiText(box->programText());
    if (auto* line = find<QLineEdit>(control))
        return toAnsiText(line->text());
    if (auto* label = find<QLabel>(control))
        return toAnsiText(label->text());
    return {};
}

void QtHostView::setPosition(Control slider, int position) {
    if (auto* widget = find<QSlider>(slider)) {
        // The change handler answers the user only, not the program.
        const QSignalBlocker quiet(widget);
        // Out-of-range positions are clamped, e.g. 0 becomes 1 and 16 becomes 15.
        widget->setValue(std::clamp(position, kSliderMinimum, kSliderMaximum));
    }
}

int QtHostView::getPosition(Control slider) {
    const auto* widget = find<QSlider>(slider);
    // 0 is below kSliderMinimum, so it cannot be mistaken for a real position.
    return widget != nullptr ? widget->value() : 0;
}

// The signals are blocked, so emptying the list raises no change signal.
void QtHostView::clearItems(Control list) {
    if (auto* combo = find<QComboBox>(list)) {
        const QSignalBlocker quiet(combo);
        combo->clear();
    }
}

void QtHostView::addItem(Control list, const AnsiText& text, std::int32_t value) {
    if (auto* combo = find<QComboBox>(list)) {
        const QSignalBlocker quiet(combo);
        // QComboBox selects the first item added to an empty list; the program
        // selects items itself.
        const int selected = combo->currentIndex();
        combo->addItem(toQString(text), QVariant(value));
        // Restores the earlier index, e.g. -1 for a list that was empty, so adding items never
        // changes the selection.
        combo->setCurrentIndex(selected);
    }
}

void QtHostView::setSelection(Control list, int position) {
    if (auto* combo = find<QComboBox>(list)) {
        const QSignalBlocker quiet(combo);
        // An out-of-range position, e.g. 7 in a list of 3, clears the selection rather than
        // keeping the old one.
        combo->setCurrentIndex(position >= 0 && position < combo->count() ? position : -1);
    }
}

int QtHostView::getSelection(Control list) {
    const auto* combo = find<QComboBox>(list);
    return combo != nullptr ? combo->currentIndex() : -1;
}

std::int32_t QtHostView::getItemValue(Control list, int position) {
    const auto* combo = find<QComboBox>(list);
    if (combo == nullptr || position < 0 || position >= combo->count())
        return kNoItemValue;
    // Returns the integer stored with the item by addItem.
    return combo->itemData(position).toInt();
}

// Returns 0 for OK and 1 for anything else. The dialog takes the main window's title, and the
// arrow cursor guard spans the modal loop.
int QtHostView::messageBox(const AnsiText& text, MessageButtons buttons) {
    const ArrowCursorWhileModal arrow;
    QMessageBox box(QMessageBox::NoIcon, mainWindow_.windowTitle(), toQString(text),
                    QMessageBox::NoButton, &dialogParent());
    // The text is shown as plain text, so markup characters in a message are not read as rich
    // text.
    box.setTextFormat(Qt::PlainText);
    QPushButton* ok = box.addButton(QMessageBox::Ok);
    if (buttons == MessageButtons::OkCancel)
        box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(ok);
    box.exec();
    // Cancel, Esc and the close box all answer "not OK".
    return box.clickedButton() == static_cast<QAbstractButton*>(ok) ? 0 : 1;
}

AnsiText QtHostView::browseForFolder(const AnsiText& title) {
    const ArrowCursorWhileModal arrow;
    // A cancelled dialog returns an empty string, which comes back as an empty AnsiText.
    return toAnsiText(QFileDialog::getExistingDirectory(&dialogParent(), toQString(title)));
}

void QtHostView::openFolder(const AnsiText& directory) {
    // An unset directory has nothing to show.
    if (directory.empty())
        return;
    QDesktopServices::openUrl(QUrl::fromLocalFile(toQString(directory)));
}

void QtHostView::openWebAddress(const AnsiText& address) {
    QString url = toQString(address);
    if (!url.contains(QStringLiteral("://")))
        url.prepend(QStringLiteral("https://"));
    // In strict mode, a malformed address makes the QUrl invalid rather than being corrected.
    QDesktopServices::openUrl(QUrl(url, QUrl::StrictMode));
}

// A second call while the window is open does nothing, so there is never more than one key window.
void QtHostView::showKeyWindow() {
    if (keyWindow_ != nullptr || keyHandlers_ == nullptr)
        return;
    // Each opening builds the window afresh, so its boxes start from the file.
    KeyWindow window(&mainWindow_);
    // The window is the connection context, so both connections end when the window is destroyed
    // at the end of this function.
    QObject::connect(&window.saveButton(), &QPushButton::clicked, &window,
                     [this] { keyHandlers_->saveClicked(); });
    QObject::connect(&window.consoleButton(), &QPushButton::clicked, &window,
                     [this] { keyHandlers_->consoleClicked(); });
    // Set before created, because the created handler fills the key boxes through setText, which
    // needs find to reach this window.
    keyWindow_ = &window;
    keyHandlers_->created();
    window.exec();
    // Cleared once exec returns and before the window is destroyed, so find and dialogParent never
    // use a dead window.
    keyWindow_ = nullptr;
}

// accept ends the exec loop in showKeyWindow; with no window open, the call does nothing.
void QtHostView::closeKeyWindow() {
    if (keyWindow_ != nullptr)
        keyWindow_->accept();
}

} // namespace vocafen::ui
