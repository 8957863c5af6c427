#include "ui/KeyWindow.h"

#include "ui/ControlPlacement.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vocafen::ui {

KeyWindow::KeyWindow(QWidget* parent)
    : QDialog(parent), apiKey_(new QLineEdit(this)), secretKey_(new QLineEdit(this)),
      console_(new QPushButton(this)), save_(new QPushButton(this)) {
    setWindowTitle(QStringLiteral("百度语音API key设置"));
    useWindowFont(*this);
    setFixedSize(kClientSize);

    // Created in tab order: the two boxes, then the buttons from left to right.
    placeLabel(*new QLabel(this), "标签1", {23, 29, 47, 24}, QStringLiteral("API Key："));
    placeControl(*apiKey_, "编辑框_API", {80, 24, 272, 32});
    placeLabel(*new QLabel(this), "标签2", {6, 68, 74, 24}, QStringLiteral("Secret Key："));
    placeControl(*secretKey_, "编辑框_Secret", {80, 64, 272, 32});
    // The Secret Key is a password: it is not shown to whoever looks at the screen.
    secretKey_->setEchoMode(QLineEdit::Password);
    placeControl(*console_, "按钮2", {96, 112, 72, 40});
    console_->setText(QStringLiteral("到百度创建"));
    console_->setAutoDefault(false);
    placeControl(*save_, "按钮1", {208, 112, 72, 40});
    save_->setText(QStringLiteral("保存"));
    save_->setDefault(true);
    apiKey_->setFocus();
}

} // namespace vocafen::ui
