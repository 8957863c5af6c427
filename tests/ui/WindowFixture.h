#pragma once

#include "UrlRecorder.h"
#include "app/SessionState.h"
#include "app/SettingsFile.h"
#include "platform/CodePage.h"
#include "support/TempDirectory.h"
#include "synthesis/SynthesisJob.h"
#include "ui/MainWindow.h"

#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>

namespace vocafen::test {

// A main window over a fresh run directory, as the program builds it, with every
// address it opens recorded instead of opened.
class WindowTest : public testing::Test {
protected:
    WindowTest();

    // The created event, then the window on the (offscreen) screen.
    void loadAndShow();

    template <typename Widget> Widget& control(const char* name) {
        auto* widget = window->findChild<Widget*>(QString::fromUtf8(name));
        if (widget == nullptr)
            throw std::runtime_error(std::string("no control ") + name);
        return *widget;
    }

    // The settings file as UTF-8, for comparing with literals.
    std::string settingsText() const;
    ui::QtHostView& host() { return window->host(); }

    TempDirectory runDirectory;
    UrlRecorder urls;
    SettingsFile settings{platform::utf8ToAnsi(runDirectory.pathText())};
    SessionState state;
    std::unique_ptr<ui::MainWindow> window;
};

} // namespace vocafen::test
