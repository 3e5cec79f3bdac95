// Test main for suites that need a QApplication (offscreen unless told otherwise).
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "tests/support/test_process.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    bdtest::PrepareTestProcess();
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
