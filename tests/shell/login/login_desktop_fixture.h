// The login window as the dialog creates it (owned by the dialog's window),
// shown on the desktop tests' own X server over the page that records presses.
#pragma once

#include <QRect>
#include <QWidget>
#include <memory>

#include "shell/login/user_login_frame.h"
#include "tests/support/desktop_fixture.h"

namespace bdtest {

class LoginDesktopTest : public DesktopTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The window at 96 DPI, centred on the 1280 x 800 screen.
    static constexpr QRect kLogin{(1280 - 754) / 2, (800 - 514) / 2, 754, 514};
    static QPoint At(int x, int y) { return kLogin.topLeft() + QPoint(x, y); }

    QWidget dialog;
    std::unique_ptr<CUserLoginFrame> login;
};

}  // namespace bdtest
