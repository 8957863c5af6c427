#include <QApplication>
#include <gtest/gtest.h>

// The widgets under test need an application object for the whole run. They
// draw offscreen, also when the test list is read at build time without ctest's
// environment.
int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
