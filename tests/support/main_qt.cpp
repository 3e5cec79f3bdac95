// Test main for suites that need a QApplication (offscreen unless told otherwise).
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    setenv("BD_SOURCE_DIR", BD_SOURCE_DIR_DEFAULT, 0);
    setenv("BD_BINARY_DIR", BD_BINARY_DIR_DEFAULT, 0);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
