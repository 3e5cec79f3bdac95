/*
 * Points the skin library at a temporary folder, a chosen DPI and a fixed 800x600 screen, and
 * takes all three back after each test. Tests write their files there first and then create a
 * RecordingWindow, which logs notifies and messages and can swallow chosen message ids. PixelOf
 * renders a widget into an image to check its colours.
 */
#include "tests/platform/skinui/skin_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>

#include "platform/skinui/buttons.h"
#include "platform/skinui/dpi.h"
#include "platform/skinui/skin_resources.h"

using namespace bd::skin;

namespace skintest {

void SkinTest::SetUp() {
    SkinResources::SetRoot(Root());
    // Reads dpi_ at each call, so tests may change it later. It holds this, so TearDown has to
    // remove it.
    SetDpiProvider([this] { return dpi_; });
    SetScreenProvider([] { return QRect(0, 0, 800, 600); });
}

void SkinTest::TearDown() {
    SkinResources::SetRoot(QString());
    SetDpiProvider({});
    SetScreenProvider({});
}

QString SkinTest::Root() const {
    return QString::fromStdString(dir_.path().string());
}

void SkinTest::WriteLayout(const QString& name, const QString& xml) const {
    dir_.Write(name.toStdString(), xml.toStdString());
}

void SkinTest::WriteImage(const QString& relative, QSize size, QColor colour,
                          const std::function<void(QImage&)>& paint) const {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    if (paint) {
        paint(image);
    }
    const QString path = Root() + u'/' + relative;
    QDir().mkpath(QFileInfo(path).path());
    ASSERT_TRUE(image.save(path, "PNG")) << path.toStdString();
    // Lets a file written again under the same name be read afresh.
    SkinResources::ClearCache();
}

void RecordingWindow::Notify(TNotifyUI& msg) {
    QString entry =
        (msg.pSender != nullptr ? msg.pSender->GetName() : QStringLiteral("?")) + u':' + msg.sType;
    // The state is taken now, before the base class handles the event.
    if (auto* option = dynamic_cast<COptionUI*>(msg.pSender)) {
        entry += option->IsSelected() ? QStringLiteral(":1") : QStringLiteral(":0");
    }
    events.push_back(entry);
    WindowImplBase::Notify(msg);
}

LRESULT RecordingWindow::HandleCustomMessage(UINT msg, WPARAM wParam, LPARAM lParam,
                                             bool& bHandled) {
    messages.push_back({msg, wParam, lParam});
    bHandled = swallow.count(msg) != 0;
    return 0;
}

CControlUI* RecordingWindow::CreateControl(const QString& tag) {
    return factory ? factory(tag) : nullptr;
}

std::vector<UINT> RecordingWindow::MessageIds() const {
    std::vector<UINT> ids;
    for (const Message& m : messages) {
        ids.push_back(m.id);
    }
    return ids;
}

QColor PixelOf(QWidget* widget, QPoint point) {
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Leaves out the window background, so unpainted pixels keep alpha 0.
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image.pixelColor(point);
}

}  // namespace skintest
