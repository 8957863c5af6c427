#include "app/SessionState.h"
#include "app/SettingsFile.h"
#include "platform/Files.h"
#include "ui/MainWindow.h"

#include <QApplication>

namespace {

// Runs the program's exit step when the scope ends, after the window is gone.
class ExitStep {
public:
    explicit ExitStep(vocafen::SessionState& state) : state_(state) {}
    ~ExitStep() { state_.clear(); }
    ExitStep(const ExitStep&) = delete;
    ExitStep& operator=(const ExitStep&) = delete;

private:
    vocafen::SessionState& state_;
};

} // namespace

int main(int argc, char* argv[]) {
    // QApplication takes its own platform options; the program reads no others.
    QApplication application(argc, argv);

    vocafen::SessionState state;
    const vocafen::SettingsFile settings(vocafen::platform::runDirectory());
    const ExitStep exitStep(state);

    vocafen::ui::MainWindow window(state, settings);
    window.load();
    window.show();
    QApplication::exec();
    return 0;
}
