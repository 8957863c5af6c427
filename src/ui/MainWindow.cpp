/*
 * Builds the main window's client area from absolutely placed controls, each given an object name,
 * and wires every user signal to a MainWindowHandlers method. Changes the program makes go the
 * other way, through the QtHostView member host_, which finds the same controls again by those
 * object names. The constructor builds and connects everything; load must be called afterwards to
 * raise the created event. That event loads the settings and replaces the hint text.
 */
#include "ui/MainWindow.h"

#include "ui/ByteLimitedTextEdit.h"
#include "ui/ControlPlacement.h"
#include "ui/CursorGuards.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <utility>

namespace vocafen::ui {
namespace {

// Shown until the created event puts the stored text in its place.
const char* const kTextHint = "合成的文本，使用UTF-8编码。不超过60个汉字或者字母数字。"
                              "文本在百度服务器内转换为GBK后，长度必须小于120字节。";

} // namespace

// host_ must be built before handlers_ and keyHandlers_, since both take it by reference; this
// holds because the header declares the three members in that order.
MainWindow::MainWindow(SessionState& state, const SettingsFile& settings,
                       SynthesisEndpoints endpoints)
    : host_(*this), handlers_(host_, state, settings, std::move(endpoints)),
      keyHandlers_(host_, state, settings) {
    // showKeyWindow returns at once while no key handlers are set, so this registration is what
    // lets the menu item open the key window.
    host_.setKeyWindowHandlers(keyHandlers_);
    setWindowTitle(QStringLiteral("Vocafen软件"));
    useWindowFont(*this);

    QMenu* apiMenu = menuBar()->addMenu(QStringLiteral("API设置"));
    keySettings_ = apiMenu->addAction(QStringLiteral("API Key设置"));

    // The unique_ptr owns the client only until setCentralWidget below takes it over.
    auto client = std::make_unique<QWidget>();
    // 392 by 286 covers every control: the rightmost, the open button, ends at x 356 + 32 = 388,
    // and the lowest row ends at y 255 + 24 = 279.
    client->setFixedSize(kClientSize);
    buildControls(*client);
    setCentralWidget(client.release());
    // The window keeps the size that shows every control whole.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // Applies the fixed-size constraint now rather than waiting for a later layout pass.
    layout()->activate();

    // Connected last, so the setValue and setup calls in buildControls reach no handler.
    connectEvents();
}

// The object names passed here must match what controlName gives for each Control, or QtHostView's
// lookups find nothing and silently ignore the program's calls.
void MainWindow::buildControls(QWidget& client) {
    // Created from top to bottom, which is also the tab order.
    placeLabel(*new QLabel(&client), "标签1", {3, 31, 29, 24}, QStringLiteral("文本："));
    // Uses the same 120-byte limit that the hint text states for the stored text.
    text_ = new ByteLimitedTextEdit(kTextByteLimit, &client);
    placeControl(*text_, "编辑框_文本", {40, 15, 344, 57});
    text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves focus instead of typing a tab character, which keeps the creation order as the tab
    // order.
    text_->setTabChangesFocus(true);
    text_->setProgramText(QString::fromUtf8(kTextHint));

    placeLabel(*new QLabel(&client), "标签2", {11, 87, 32, 24}, QStringLiteral("语速："));
    // The value label is built with the same starting number as the slider, because no change
    // handler is connected yet to update it.
    speed_ = &addSlider(client, "滑块条_语速", {56, 88, 300, 40}, 5);
    placeLabel(*new QLabel(&client), "标签_语速", {360, 88, 24, 24}, QStringLiteral("5"));

    placeLabel(*new QLabel(&client), "标签4", {11, 124, 32, 24}, QStringLiteral("语调："));
    pitch_ = &addSlider(client, "滑块条_语调", {56, 124, 300, 40}, 5);
    placeLabel(*new QLabel(&client), "标签_语调", {360, 124, 24, 24}, QStringLiteral("5"));

    placeLabel(*new QLabel(&client), "标签5", {11, 159, 32, 24}, QStringLiteral("音量："));
    // Volume starts at 9, unlike the 5 of speed and pitch, and its label matches.
    volume_ = &addSlider(client, "滑块条_音量", {56, 160, 300, 40}, 9);
    placeLabel(*new QLabel(&client), "标签_音量", {360, 160, 24, 24}, QStringLiteral("9"));

    placeLabel(*new QLabel(&client), "标签8", {11, 213, 32, 24}, QStringLiteral("音库："));
    voices_ = new QComboBox(&client);
    placeControl(*voices_, "组合框_语音库", {52, 214, 116, 20});
    voices_->setEditable(false);
    voices_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);

    reset_ = new QPushButton(QStringLiteral("重置默认"), &client);
    placeControl(*reset_, "按钮_重置默认", {175, 211, 64, 24});
    synthesise_ = new QPushButton(QStringLiteral("合成"), &client);
    placeControl(*synthesise_, "按钮_合成", {291, 204, 88, 40});

    changeDirectory_ = new QPushButton(QStringLiteral("目录"), &client);
    placeControl(*changeDirectory_, "按钮_更改保存目录", {4, 256, 36, 24});
    // No member keeps this box; only host_ reaches it, by its name. It is read-only, so the save
    // path changes only through the buttons and the handlers.
    auto* path = new QLineEdit(&client);
    placeControl(*path, "编辑框_保存路径", {49, 255, 303, 24});
    path->setReadOnly(true);
    openFolder_ = new QPushButton(QStringLiteral("打开"), &client);
    placeControl(*openFolder_, "按钮1", {356, 255, 32, 24});
}

// Uses the same range as QtHostView, so a position set by the program is clamped to what the user
// can reach. Arrow keys move by 1, page keys by 3, e.g. from 5 to 8.
QSlider& MainWindow::addSlider(QWidget& client, const char* name, const QRect& rect, int position) {
    auto* slider = new QSlider(Qt::Horizontal, &client);
    placeControl(*slider, name, rect);
    slider->setRange(QtHostView::kSliderMinimum, QtHostView::kSliderMaximum);
    slider->setSingleStep(1);
    slider->setPageStep(3);
    slider->setValue(position);
    return *slider;
}

void MainWindow::connectEvents() {
    // valueChanged follows every move of the user's; the host view blocks it while
    // the program itself positions a slider.
    connect(speed_, &QSlider::valueChanged, this, [this] { handlers_.speedChanged(); });
    // Each slider has its own handler, which stores its setting and refreshes its own value label.
    connect(pitch_, &QSlider::valueChanged, this, [this] { handlers_.pitchChanged(); });
    connect(volume_, &QSlider::valueChanged, this, [this] { handlers_.volumeChanged(); });
    // activated comes only from the user's choice, never from the program's.
    connect(voices_, &QComboBox::activated, this, [this] { handlers_.voiceChanged(); });
    connect(openFolder_, &QPushButton::clicked, this, [this] { handlers_.openFolderClicked(); });
    connect(changeDirectory_, &QPushButton::clicked, this,
            [this] { handlers_.changeDirectoryClicked(); });
    connect(reset_, &QPushButton::clicked, this, [this] { handlers_.resetClicked(); });
    // The busy cursor lives only as long as this lambda, so it covers exactly the
    // synthesiseClicked call.
    connect(synthesise_, &QPushButton::clicked, this, [this] {
        // The job runs on this thread and the window cannot answer meanwhile.
        const WaitCursor busy;
        handlers_.synthesiseClicked();
    });
    // The menu action opens the key window through the handlers, which call host_.showKeyWindow.
    connect(keySettings_, &QAction::triggered, this, [this] { handlers_.keySettingsChosen(); });
}

// Kept out of the constructor: the created handler reaches the controls through host_ by name, so
// they must already exist and be connected.
void MainWindow::load() {
    handlers_.created();
}

} // namespace vocafen::ui
