/*
 * Runs a suite's tests without a QApplication, after the shared process setup.
 */
#include <gtest/gtest.h>

#include "tests/support/test_process.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    bdtest::PrepareTestProcess();
    return RUN_ALL_TESTS();
}
