#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace vocafen::ui {

// The API key window: two boxes for the service keys, a button that opens the
// service console and the save button. It holds no state of its own; the host
// view fills it and forwards its buttons to the key window's handlers.
class KeyWindow : public QDialog {
    Q_OBJECT

public:
    static constexpr QSize kClientSize{364, 164};

    explicit KeyWindow(QWidget* parent = nullptr);

    QLineEdit& apiKeyBox() { return *apiKey_; }
    QLineEdit& secretKeyBox() { return *secretKey_; }
    QPushButton& consoleButton() { return *console_; }
    QPushButton& saveButton() { return *save_; }

private:
    QLineEdit* apiKey_;
    QLineEdit* secretKey_;
    QPushButton* console_;
    QPushButton* save_;
};

} // namespace vocafen::ui
