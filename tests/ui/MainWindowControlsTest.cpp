/*
 * Checks the static layout of the main window and the key window against tables of designed
 * controls, comparing each control's object name, Qt class, caption and geometry. It also checks
 * the menu, the window titles, the fixed window sizes and each widget's initial settings.
 * expectControls looks up each table entry by object name under a client widget. The geometry must
 * match exactly for every kind of control except labels, which keep their position and height but
 * may grow wider to fit their font.
 */
#include "WindowFixture.h"
#include "ui/KeyWindow.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSlider>

namespace vocafen::test {
namespace {

// One designed control. rect is in the client widget's coordinates, and caption is UTF-8 text,
// empty for controls that show none.
struct ExpectedControl {
    const char* name;
    const char* kind; // the Qt class it is, or derives from
    QRect rect;
    const char* caption;
};

// Designed controls of the main window's client area; the three value labels show the starting
// slider positions 5, 5 and 9.
const ExpectedControl kMainControls[] = {
    {"标签1", "QLabel", {3, 31, 29, 24}, "文本："},
    {"编辑框_文本",
     "QPlainTextEdit",
     {40, 15, 344, 57},
     "合成的文本，使用UTF-8编码。不超过60个汉字或者字母数字。文本在百度服务器内转换为GBK后，"
     "长度必须小于120字节。"},
    {"标签2", "QLabel", {11, 87, 32, 24}, "语速："},
    {"滑块条_语速", "QSlider", {56, 88, 300, 40}, ""},
    {"标签_语速", "QLabel", {360, 88, 24, 24}, "5"},
    {"标签4", "QLabel", {11, 124, 32, 24}, "语调："},
    {"滑块条_语调", "QSlider", {56, 124, 300, 40}, ""},
    {"标签_语调", "QLabel", {360, 124, 24, 24}, "5"},
    {"标签5", "QLabel", {11, 159, 32, 24}, "音量："},
    {"滑块条_音量", "QSlider", {56, 160, 300, 40}, ""},
    {"标签_音量", "QLabel", {360, 160, 24, 24}, "9"},
    {"标签8", "QLabel", {11, 213, 32, 24}, "音库："},
    {"组合框_语音库", "QComboBox", {52, 214, 116, 20}, ""},
    {"按钮_重置默认", "QPushButton", {175, 211, 64, 24}, "重置默认"},
    {"按钮_合成", "QPushButton", {291, 204, 88, 40}, "合成"},
    {"按钮_更改保存目录", "QPushButton", {4, 256, 36, 24}, "目录"},
    {"编辑框_保存路径", "QLineEdit", {49, 255, 303, 24}, ""},
    {"按钮1", "QPushButton", {356, 255, 32, 24}, "打开"},
};

// Designed controls of the key window, whose client area is the window itself.
const ExpectedControl kKeyControls[] = {
    {"标签1", "QLabel", {23, 29, 47, 24}, "API Key："},
    {"编辑框_API", "QLineEdit", {80, 24, 272, 32}, ""},
    {"标签2", "QLabel", {6, 68, 74, 24}, "Secret Key："},
    {"编辑框_Secret", "QLineEdit", {80, 64, 272, 32}, ""},
    {"按钮2", "QPushButton", {96, 112, 72, 40}, "到百度创建"},
    {"按钮1", "QPushButton", {208, 112, 72, 40}, "保存"},
};

// Returns the visible text of the first text-bearing kind the widget turns out to be. Any other
// kind, such as sliders and combo boxes, gives an empty string, which matches their empty captions
// in the tables.
QString captionOf(const QWidget& widget) {
    if (const auto* label = qobject_cast<const QLabel*>(&widget))
        return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget))
        return button->text();
    if (const auto* line = qobject_cast<const QLineEdit*>(&widget))
        return line->text();
    if (const auto* box = qobject_cast<const QPlainTextEdit*>(&widget))
        return box->toPlainText();
    return {};
}

// Each control has its name, kind, caption and place, and lies whole inside the
// client area. A label keeps its place and height but may be wider than designed
// where the font needs it, so that its caption is never cut.
void expectControls(const QWidget& client, const ExpectedControl* begin,
                    const ExpectedControl* end) {
    for (const ExpectedControl* expected = begin; expected != end; ++expected) {
        SCOPED_TRACE(expected->name);
        // findChild searches all descendants by default, so a control inside a nested widget is
        // still found.
        const auto* widget = client.findChild<QWidget*>(QString::fromUtf8(expected->name));
        // A failed ASSERT returns from this helper, so the rest of the table is not checked.
        ASSERT_NE(widget, nullptr);
        EXPECT_TRUE(widget->inherits(expected->kind)) << widget->metaObject()->className();
        EXPECT_EQ(captionOf(*widget), QString::fromUtf8(expected->caption));
        // The whole rectangle must lie inside the client area, not just its corner.
        EXPECT_TRUE(client.rect().contains(widget->geometry()));
        if (qobject_cast<const QLabel*>(widget) != nullptr) {
            EXPECT_EQ(widget->pos(), expected->rect.topLeft());
            EXPECT_EQ(widget->height(), expected->rect.height());
            EXPECT_GE(widget->width(), expected->rect.width());
            // The width the caption needs in the label's own font, so the caption is never cut.
            EXPECT_GE(widget->width(), widget->fontMetrics().horizontalAdvance(captionOf(*widget)));
        } else {
            EXPECT_EQ(widget->geometry(), expected->rect);
        }
    }
}

// The menu bar holds one menu with one action, the entry that opens the key window.
TEST_F(WindowTest, MainWindowHasEveryControlInPlace) {
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Vocafen软件"));
    ASSERT_NE(window->centralWidget(), nullptr);
    expectControls(*window->centralWidget(), std::begin(kMainControls), std::end(kMainControls));

    const QList<QAction*> menus = window->menuBar()->actions();
    ASSERT_EQ(menus.size(), 1);
    EXPECT_EQ(menus[0]->text(), QStringLiteral("API设置"));
    ASSERT_NE(menus[0]->menu(), nullptr);
    ASSERT_EQ(menus[0]->menu()->actions().size(), 1);
    EXPECT_EQ(menus[0]->menu()->actions()[0]->text(), QStringLiteral("API Key设置"));

    // The window is not resizable and its client area sits below the menu bar.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    // The client area starts no higher than the menu bar's height, so the two never overlap.
    EXPECT_GE(window->centralWidget()->y(), window->menuBar()->height());
}

// All three sliders are horizontal with range 1 to 15. The voice list starts empty with no
// selection, and the path box is read-only while the text box can be edited.
TEST_F(WindowTest, MainWindowControlsHaveTheirSettings) {
    const struct {
        const char* name;
        int position;
    } sliders[] = {{"滑块条_语速", 5}, {"滑块条_语调", 5}, {"滑块条_音量", 9}};
    for (const auto& expected : sliders) {
        SCOPED_TRACE(expected.name);
        const auto& slider = control<QSlider>(expected.name);
        EXPECT_EQ(slider.orientation(), Qt::Horizontal);
        EXPECT_EQ(slider.minimum(), 1);
        EXPECT_EQ(slider.maximum(), 15);
        EXPECT_EQ(slider.value(), expected.position);
    }
    const auto& voices = control<QComboBox>("组合框_语音库");
    EXPECT_FALSE(voices.isEditable());
    EXPECT_EQ(voices.count(), 0);
    EXPECT_EQ(voices.currentIndex(), -1);
    const auto& path = control<QLineEdit>("编辑框_保存路径");
    EXPECT_TRUE(path.isReadOnly());
    const auto& text = control<QPlainTextEdit>("编辑框_文本");
    EXPECT_FALSE(text.isReadOnly());
    EXPECT_EQ(text.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

// Built on its own without the main window, so no fixture is needed.
TEST(KeyWindowLayout, KeyWindowHasEveryControlInPlace) {
    ui::KeyWindow window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("百度语音API key设置"));
    expectControls(window, std::begin(kKeyControls), std::end(kKeyControls));
    // Equal minimum and maximum sizes keep the window from being resized.
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    // The API Key shows; the Secret Key is masked like a password.
    EXPECT_EQ(window.apiKeyBox().echoMode(), QLineEdit::Normal);
    EXPECT_EQ(window.secretKeyBox().echoMode(), QLineEdit::Password);
    EXPECT_FALSE(window.apiKeyBox().isReadOnly());
    EXPECT_FALSE(window.secretKeyBox().isReadOnly());
}

} // namespace
} // namespace vocafen::test
