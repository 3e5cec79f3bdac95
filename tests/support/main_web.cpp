// Test main for suites that run a real Qt WebEngine: offscreen, GL contexts
// shared, Chromium's switches set before the QApplication, no background
// traffic to anything but the local service.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "platform/web/web_process.h"
#include "tests/support/test_process.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    bdtest::PrepareTestProcess();
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    bd::web::PrepareProcess(
        {QStringLiteral("--no-proxy-server"), QStringLiteral("--disable-background-networking"),
         QStringLiteral("--disable-component-update"), QStringLiteral("--disable-sync")});
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
