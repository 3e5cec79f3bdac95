// Test main for suites that drive real programs on a private X desktop: each
// test process starts its own Xvfb, and its QApplication runs there too, so
// that it can read what the programs' windows show.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "tests/support/test_process.h"
#include "tests/support/x_desktop.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    bdtest::PrepareTestProcess();
    if (testing::GTEST_FLAG(list_tests)) {
        return RUN_ALL_TESTS();
    }
    bdtest::PrivateXServer server;
    if (!server.ok()) {
        std::fprintf(stderr, "main_desktop: Xvfb did not start\n");
        return 1;
    }
    bdtest::SetTestDisplay(server.display());
    setenv("DISPLAY", server.display().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    int result = 0;
    {
        QApplication app(argc, argv);
        result = RUN_ALL_TESTS();
    }
    return result;
}
