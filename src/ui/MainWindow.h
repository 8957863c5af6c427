#pragma once

#include "app/KeyWindowHandlers.h"
#include "app/MainWindowHandlers.h"
#include "synthesis/SynthesisJob.h"
#include "ui/QtHostView.h"

#include <QMainWindow>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

namespace vocafen {
class SettingsFile;
struct SessionState;
} // namespace vocafen

namespace vocafen::ui {

class ByteLimitedTextEdit;

// The main window: the text, three sliders with their value labels, the voice
// list, the save directory with its buttons, reset, "合成" and the key menu. It
// forwards the user's own actions to the main window's handlers; what the program
// does to it goes through its QtHostView.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    // The area below the menu bar that holds every control.
    static constexpr QSize kClientSize{392, 286};
    // Bytes of ANSI text the user can type into the text box.
    static constexpr int kTextByteLimit = 120;

    MainWindow(SessionState& state, const SettingsFile& settings,
               SynthesisEndpoints endpoints = {});

    // Raises the window's created event: the settings load and the start page.
    void load();

    QtHostView& host() { return host_; }
    QAction& keySettingsAction() { return *keySettings_; }

private:
    void buildControls(QWidget& client);
    QSlider& addSlider(QWidget& client, const char* name, const QRect& rect, int position);
    void connectEvents();

    QtHostView host_;
    MainWindowHandlers handlers_;
    KeyWindowHandlers keyHandlers_;

    ByteLimitedTextEdit* text_ = nullptr;
    QSlider* speed_ = nullptr;
    QSlider* pitch_ = nullptr;
    QSlider* volume_ = nullptr;
    QComboBox* voices_ = nullptr;
    QPushButton* reset_ = nullptr;
    QPushButton* synthesise_ = nullptr;
    QPushButton* changeDirectory_ = nullptr;
    QPushButton* openFolder_ = nullptr;
    QAction* keySettings_ = nullptr;
};

} // namespace vocafen::ui
