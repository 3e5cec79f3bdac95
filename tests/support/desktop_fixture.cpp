/*
 * Puts a page of one colour over the whole primary screen and watches it from two sides: pixels
 * come back through the separate X client, presses through Qt. SetUp makes the client first
 * because the waits that follow read the screen and the compositor's state through it. Those waits
 * run the event loop, so the page can paint and take presses while a test polls.
 */
#include "tests/support/desktop_fixture.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include "platform/skinui/compositor_watch.h"
#include "tests/support/event_wait.h"

namespace bdtest {

PageBelow::PageBelow(QColor colour) : colour_(colour) {
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    // Tells Qt not to clear the background before a paint, so paintEvent has to fill the whole
    // rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PageBelow::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), colour_);
}

void PageBelow::mousePressEvent(QMouseEvent* event) {
    // Kept in screen coordinates, so that a press compares directly with the point a test pressed.
    presses_.push_back(event->globalPosition().toPoint());
}

bool Near(QRgb actual, QRgb expected, int tolerance) {
    return std::abs(qRed(actual) - qRed(expected)) <= tolerance &&
           std::abs(qGreen(actual) - qGreen(expected)) <= tolerance &&
           std::abs(qBlue(actual) - qBlue(expected)) <= tolerance;
}

QRgb Blend(QRgb over, int alpha, QRgb below) {
    // The added 127 rounds to the nearest value: 200 at alpha 127 over 100 gives 38327 / 255 =
    // 150, where plain truncation would give 149.
    auto channel = [&](int o, int b) { return (o * alpha + b * (255 - alpha) + 127) / 255; };
    return qRgb(channel(qRed(over), qRed(below)), channel(qGreen(over), qGreen(below)),
                channel(qBlue(over), qBlue(below)));
}

std::string DesktopRunName(const testing::TestParamInfo<bool>& info) {
    return info.param ? "WithCompositor" : "WithoutCompositor";
}

void DesktopTest::SetUp() {
    peer = std::make_unique<XPeer>();
    ASSERT_TRUE(peer->ok());
    SetCompositor(Composited());
    page = std::make_unique<PageBelow>(QColor::fromRgb(kPageColour));
    page->setGeometry(QGuiApplication::primaryScreen()->geometry());
    page->show();
    ASSERT_TRUE(WaitForScreen({5, 5}, [](QRgb c) { return Near(c, kPageColour); }));
}

void DesktopTest::TearDown() {
    // The peer goes last: SetCompositor still asks it whether the compositor has stopped.
    page.reset();
    SetCompositor(false);
    peer.reset();
}

void DesktopTest::SetCompositor(bool running) {
    if (running) {
        ASSERT_TRUE(compositor.Start());
    } else {
        compositor.Stop();
    }
    auto& watch = bd::skin::CompositorWatch::Instance();
    ASSERT_TRUE(WaitUntil([&] {
        return peer->CompositorRunning() == running && watch.IsRunning() == running;
    })) << "compositor "
        << (running ? "start" : "stop");
}

bool DesktopTest::WaitForScreen(QPoint at, const std::function<bool(QRgb)>& condition) {
    return WaitUntil([&] { return condition(peer->Pixel(at)); });
}

bool DesktopTest::WaitForPressOnPage(std::size_t before, QPoint at) {
    // Take `before` ahead of the press. Only the newest press is compared, so a later one
    // elsewhere makes this false.
    return WaitUntil([&] { return page->Presses().size() > before; }) &&
           page->Presses().back() == at;
}

}  // namespace bdtest
