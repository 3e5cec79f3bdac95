/*
 * Resolves a picture name to a file and paints it as an ellipse with an outline. SetAttribute
 * feeds names to SetHeadImage, which stores the resolved path in the button's background image;
 * PaintBkImage reads that path back and asks GetPenColor for the outline. With the automatic
 * colour on, each such request renders the control's ancestors at one pixel.
 */
#include "shell/controls/head_icon_ui.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <vector>

#include "platform/skinui/attribute_values.h"
#include "platform/skinui/dpi.h"
#include "platform/skinui/skin_resources.h"
#include "platform/sys/program_folder.h"

namespace {
bool IsFile(const QString& path) {
    QFileInfo info(path);
    return !path.isEmpty() && info.exists() && info.isFile();
}

// The colour the window shows at a point of `self` before `self` paints:
// every ancestor's own painting there, from the window up.
QColor ColourBeneath(const QWidget* self, const QPoint& local) {
    // Collected from the parent outwards, ending at the first window, then walked in reverse so
    // that nearer ancestors are painted over farther ones.
    std::vector<QWidget*> chain;
    for (QWidget* w = self->parentWidget(); w != nullptr; w = w->parentWidget()) {
        chain.push_back(w);
        if (w->isWindow()) {
            break;
        }
    }
    QImage pixel(1, 1, QImage::Format_ARGB32_Premultiplied);
    pixel.fill(Qt::transparent);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        QWidget* w = *it;
        const QPoint at = self->mapTo(w, local);
        QImage one(1, 1, QImage::Format_ARGB32_Premultiplied);
        one.fill(Qt::transparent);
        // DrawChildren stays out of the flags, so an ancestor renders only itself. Otherwise it
        // would draw this control too, whose painting asks for this colour again.
        QWidget::RenderFlags flags;
        // An opaque window contributes its background; a translucent one adds only what it paints
        // itself, so the result may stay partly transparent.
        if (w->isWindow() && !w->testAttribute(Qt::WA_TranslucentBackground)) {
            flags |= QWidget::DrawWindowBackground;
        }
        w->render(&one, QPoint(0, 0), QRegion(at.x(), at.y(), 1, 1), flags);
        // Drawn with the default source-over mode, so a transparent pixel leaves the colour
        // gathered so far.
        QPainter p(&pixel);
        p.drawImage(0, 0, one);
    }
    return pixel.pixelColor(0, 0);
}
}  // namespace

// The skin folder number starts from the main monitor's DPI. Changing it later affects only the
// next SetHeadImage, since the resolved path is what gets stored.
CHeadIconUI::CHeadIconUI() : skinFolder_(bd::skin::DpiStep(bd::skin::GetMainMonitorDPI())) {
    SetAttribute(QStringLiteral("cursor"), QStringLiteral("arrow"));
}

CHeadIconUI::~CHeadIconUI() = default;

QString CHeadIconUI::GetClass() const {
    return QStringLiteral("HeadIconUI");
}

void* CHeadIconUI::GetInterface(const QString& name) {
    if (name == QStringLiteral("HeadIcon")) {
        return this;
    }
    return CControlUI::GetInterface(name);
}

void CHeadIconUI::SetAttribute(const QString& name, const QString& value) {
    if (name == u"defaultbkimage") {
        // Only stored for GetDefaultImage(); the picture being drawn does not change.
        defaultImage_ = value;
    } else if (name == u"bkimage") {
        SetHeadImage(value);
    } else if (name == u"pencolor") {
        penColor_ = bd::skin::ParseColourValue(value);
    } else if (name == u"autopencolor") {
        // Only the exact text "true" turns this on; any other value turns it off.
        autoPenColor_ = value == u"true";
    } else if (name == u"penwidth") {
        penWidth_ = bd::skin::ParseInt(value);
    } else {
        CButtonUI::SetAttribute(name, value);
    }
}

void CHeadIconUI::SetHeadImage(const QString& fileName) {
    const QString name = bd::skin::NormaliseSkinName(fileName);
    QString chosen = name;
    // A relative name is tried against the working directory first. With folder "/opt/x/" and
    // number 2, "Head/a.png" is then tried as "/opt/x/Skin/2/Head/a.png". An absolute name is
    // instead appended to the folder, and is not looked up in the built-in skin.
    if (!IsFile(name)) {
        const QString folder = QString::fromStdString(bd::sys::ProgramFolder());
        const QString candidate =
            QDir::isAbsolutePath(name)
                ? folder + name
                : QStringLiteral("%1Skin/%2/%3").arg(folder).arg(skinFolder_).arg(name);
        if (IsFile(candidate)) {
            chosen = candidate;
        } else if (!QDir::isAbsolutePath(name)) {
            // The skin is built into the program, so its pictures are found
            // there last ("DefaultHead.png" before a user picture arrives).
            if (auto file = bd::skin::SkinResources::FindImage(name, skinFolder_)) {
                chosen = file->path;
            }
        }
    }
    CButtonUI::SetBkImage(chosen);
    Invalidate();
}

std::uint32_t CHeadIconUI::GetPenColor() const {
    if (!autoPenColor_) {
        return penColor_;
    }
    // The point lies near the control's top left corner, which the ellipse normally leaves
    // uncovered. Red 0x12, green 0x34 and blue 0x56 give 0xFF123456; the alpha is always full,
    // whatever was found beneath.
    const QColor beneath = ColourBeneath(this, QPoint(1, 1));
    return 0xFF000000u | (static_cast<std::uint32_t>(beneath.red()) << 16) |
           (static_cast<std::uint32_t>(beneath.green()) << 8) |
           static_cast<std::uint32_t>(beneath.blue());
}

void CHeadIconUI::PaintBkImage(QPainter& painter) {
    const QRect r = rect();
    const QImage image(GetBkImage());
    // No readable picture means no outline either.
    if (image.isNull() || r.isEmpty()) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath ellipse;
    ellipse.addEllipse(QRectF(r));
    painter.setClipPath(ellipse);
    painter.drawImage(r, image);
    // The clip follows the ellipse's edge and would cut away the outer half of the outline, which
    // is centred on that edge.
    painter.setClipping(false);
    QPen pen(bd::skin::ColourFromArgb(GetPenColor()));
    pen.setWidth(penWidth_);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRectF(r));
    painter.restore();
}
