#include <QCoreApplication>
#include <gtest/gtest.h>

// Script engines need the application object, as they have in the program.
int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
