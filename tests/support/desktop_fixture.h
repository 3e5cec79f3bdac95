// Tests of what a desktop makes of the skin windows, run on the suite's own
// Xvfb (main_desktop.cpp), once without and once with a compositing manager:
// a page of a known colour below the windows that records the presses that
// reach it, and the tests' own X client to read the screen and to press.
#pragma once

#include <gtest/gtest.h>

#include <QColor>
#include <QPoint>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "tests/support/x_desktop.h"

namespace bdtest {

// A window below the others, all of one colour, that keeps the screen points
// of the presses it gets.
class PageBelow : public QWidget {
public:
    explicit PageBelow(QColor colour);
    const std::vector<QPoint>& Presses() const { return presses_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QColor colour_;
    std::vector<QPoint> presses_;
};

// The screen's colour at a point within a few units per channel (the
// compositor's blending rounds).
bool Near(QRgb actual, QRgb expected, int tolerance = 3);
// `over` at `alpha` (0-255) over `below`.
QRgb Blend(QRgb over, int alpha, QRgb below);

class DesktopTest : public testing::TestWithParam<bool> {
protected:
    void SetUp() override;
    void TearDown() override;

    bool Composited() const { return GetParam(); }
    // Starts or stops the compositor and waits until the program has seen it.
    void SetCompositor(bool running);
    // Waits until the screen at a point satisfies the condition.
    bool WaitForScreen(QPoint at, const std::function<bool(QRgb)>& condition);
    // Waits until the page has seen one more press, at that point.
    bool WaitForPressOnPage(std::size_t before, QPoint at);

    static constexpr QRgb kPageColour = 0xFF3C8C50;
    std::unique_ptr<XPeer> peer;
    std::unique_ptr<PageBelow> page;
    Compositor compositor;
};

// The two runs, named for the test's name.
std::string DesktopRunName(const testing::TestParamInfo<bool>& info);

}  // namespace bdtest
