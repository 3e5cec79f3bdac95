// A skin root in a temporary folder, a settable DPI, and a window that
// records what it hears.
#pragma once

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QString>
#include <functional>
#include <set>
#include <vector>

#include "platform/skinui/control.h"
#include "platform/skinui/window_impl_base.h"
#include "tests/support/temp_dir.h"

namespace skintest {

class SkinTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    void WriteLayout(const QString& name, const QString& xml) const;
    // A PNG of one colour (or with `paint` drawing on it) below the skin root.
    void WriteImage(const QString& relative, QSize size, QColor colour,
                    const std::function<void(QImage&)>& paint = {}) const;
    QString Root() const;

    bdtest::TempDir dir_;
    int dpi_ = 96;
};

class RecordingWindow : public bd::skin::WindowImplBase {
public:
    explicit RecordingWindow(QString skinFile) : skinFile_(std::move(skinFile)) {}

    QString GetSkinFile() override { return skinFile_; }
    void Notify(bd::skin::TNotifyUI& msg) override;
    bd::skin::LRESULT HandleCustomMessage(bd::skin::UINT msg, bd::skin::WPARAM wParam,
                                          bd::skin::LPARAM lParam, bool& bHandled) override;
    bd::skin::CControlUI* CreateControl(const QString& tag) override;
    void OnFinalMessage() override { ++finalMessages; }

    // "name:type" of every notify, with ":1"/":0" for the state of an option.
    std::vector<QString> events;
    struct Message {
        bd::skin::UINT id;
        bd::skin::WPARAM wParam;
        bd::skin::LPARAM lParam;
    };
    std::vector<Message> messages;
    std::set<bd::skin::UINT> swallow;
    int finalMessages = 0;
    std::function<bd::skin::CControlUI*(const QString&)> factory;

    std::vector<bd::skin::UINT> MessageIds() const;

private:
    QString skinFile_;
};

// The colour of a pixel of a widget as it renders now.
QColor PixelOf(QWidget* widget, QPoint point);

}  // namespace skintest
