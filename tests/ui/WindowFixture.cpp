/*
 * Builds the main window over the fixture's session state and settings, then loads and shows it,
 * waiting until it is exposed. It also reads the settings file back as UTF-8 text.
 */
#include "WindowFixture.h"

#include "platform/CodePage.h"
#include "support/FileContent.h"

#include <QTest>

namespace vocafen::test {

WindowTest::WindowTest() : window(std::make_unique<ui::MainWindow>(state, settings)) {}

void WindowTest::loadAndShow() {
    window->load();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
}

std::string WindowTest::settingsText() const {
    return platform::ansiToUtf8(readFileBytes(platform::ansiToUtf8(settings.settingsFilePath())));
}

} // namespace vocafen::test
