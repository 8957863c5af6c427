#include "platform/CodePage.h"
#include "support/FileContent.h"
#include "support/TempDirectory.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace vocafen::test {
namespace {

// The real program in a run directory of its own, on a virtual X display of its
// own. It runs in its own process group, so the display server goes with it.
class ProgramUnderXvfb {
public:
    explicit ProgramUnderXvfb(const std::filesystem::path& program) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The program draws on the X display, not offscreen; its start page goes
        // to a browser command that does nothing.
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        environment.insert(QStringLiteral("BROWSER"), QStringLiteral("true"));
        // Under AddressSanitizer, strict string checks take the X keyboard
        // library's bounded strndup calls for overreads; the program's own code
        // is checked by every other test.
        const QString sanitizer = environment.value(QStringLiteral("ASAN_OPTIONS"));
        if (!sanitizer.isEmpty())
            environment.insert(QStringLiteral("ASAN_OPTIONS"),
                               sanitizer + QStringLiteral(":strict_string_checks=0"));
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.setProcessEnvironment(environment);
        process_.setChildProcessModifier([] { ::setsid(); });
        process_.start(QStringLiteral("xvfb-run"),
                       {QStringLiteral("-a"), QStringLiteral("-s"),
                        QStringLiteral("-screen 0 1024x768x24 -noreset"),
                        QString::fromStdString(program.string())});
    }

    ~ProgramUnderXvfb() {
        if (process_.state() == QProcess::NotRunning)
            return;
        const auto group = static_cast<pid_t>(process_.processId());
        ::kill(-group, SIGTERM);
        if (!process_.waitForFinished(10000)) {
            ::kill(-group, SIGKILL);
            process_.waitForFinished(5000);
        }
    }

    ProgramUnderXvfb(const ProgramUnderXvfb&) = delete;
    ProgramUnderXvfb& operator=(const ProgramUnderXvfb&) = delete;

    bool started() { return process_.waitForStarted(10000); }
    // Waits up to `ms` for the program to end; true when it has ended.
    bool exitedWithin(int ms) {
        return process_.state() == QProcess::NotRunning || process_.waitForFinished(ms);
    }
    // What the program and the display server printed so far.
    std::string output() { return process_.readAll().toStdString(); }

private:
    QProcess process_;
};

TEST(ProgramSmoke, FirstStartWritesTheSettingsFileAndKeepsRunning) {
    if (QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty())
        GTEST_SKIP() << "xvfb-run is not installed";

    TempDirectory runDirectory;
    const std::filesystem::path program = runDirectory.path() / "vocafen";
    std::filesystem::copy_file(VOCAFEN_PROGRAM, program);
    const std::filesystem::path settingsFile = runDirectory.path() / "配置.ini";
    const std::string mp3Directory = runDirectory.pathText() + "/mp3";
    const std::string expected = "[KEY]\r\nAPIKey=\r\nSecretKey=\r\n"
                                 "[API]\r\n语速=5\r\n语调=5\r\n音量=9\r\n音库=0\r\n"
                                 "[保存]\r\n目录=" +
                                 mp3Directory + "\r\n";

    ProgramUnderXvfb running(program);
    ASSERT_TRUE(running.started());

    // The settings load runs while the window loads; the last thing it makes
    // is the default save directory.
    QElapsedTimer clock;
    clock.start();
    while (!std::filesystem::is_directory(mp3Directory) && clock.elapsed() < 60000)
        if (running.exitedWithin(100))
            break;
    ASSERT_TRUE(std::filesystem::is_directory(mp3Directory)) << "the window never loaded:\n"
                                                             << running.output();

    EXPECT_EQ(platform::ansiToUtf8(readFileBytes(settingsFile)), expected);
    EXPECT_EQ(filePermissions(settingsFile) & 077, 0u);
    // A second later the program still waits for the user.
    EXPECT_FALSE(running.exitedWithin(1000)) << running.output();
}

} // namespace
} // namespace vocafen::test
