// Draws every image of the skin, once per DPI step, as vector drawings scaled
// for the step (so each step is crisp), and writes the resource list that
// packs them with the layouts.
// Usage: bd_draw_skin <output folder> <layout.xml>...
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "skin/tools/gif_writer.h"
#include "skin/tools/program_icon.h"
#include "skin/tools/skin_font.h"
#include "skin/tools/skin_recipe.h"

namespace {

constexpr int kSteps[] = {100, 125, 150, 175, 200};
const QColor kBlue(0x2F, 0x80, 0xED);
const QColor kBlueHot(0x4D, 0x96, 0xF7);
const QColor kText(0x54, 0x54, 0x54);
const QColor kBorder(0xD9, 0xDD, 0xE3);

void Panel(QPainter& p, int w, int h, const QColor& fill, const QColor& accent) {
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(1.5, 1.5, w - 3, h - 3), 18, 18);
    p.fillPath(path, fill);
    p.setPen(QPen(kBorder, 1.5));
    p.drawPath(path);
    // A coloured band at the top ties the panel to the program's look.
    QPainterPath band;
    band.addRoundedRect(QRectF(1.5, 1.5, w - 3, 12), 6, 6);
    p.setClipRect(QRectF(0, 0, w, 8));
    p.fillPath(path, accent);
    p.setClipping(false);
}

// A square of the size with rounded corners, filled and outlined.
void OutlinedBox(QPainter& p, int size, double radius, const QColor& fill, const QPen& pen) {
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(1, 1, size - 2, size - 2), radius, radius);
    p.fillPath(path, fill);
    p.setPen(pen);
    p.drawPath(path);
}

void RoundButton(QPainter& p, int w, int h, const QColor& fill, const QColor& border,
                 const QColor& textColour, const QString& text) {
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(1, 1, w - 2, h - 2), (h - 2) / 2.0, (h - 2) / 2.0);
    p.fillPath(path, fill);
    if (border.alpha() > 0) {
        p.setPen(QPen(border, 1.5));
        p.drawPath(path);
    }
    if (!text.isEmpty()) {
        p.setPen(textColour);
        p.setFont(SkinFont(18));
        p.drawText(QRectF(0, 0, w, h), Qt::AlignCenter, text);
    }
}

void PrimaryButton(QPainter& p, int w, int h, bool hot, const QString& text) {
    RoundButton(p, w, h, hot ? kBlueHot : kBlue, Qt::transparent, Qt::white, text);
}

void SecondaryButton(QPainter& p, int w, int h, bool hot, const QString& text) {
    RoundButton(p, w, h, hot ? QColor(0xEE, 0xF3, 0xFB) : Qt::white, hot ? kBlue : kBorder,
                hot ? kBlue : kText, text);
}

void CheckSquare(QPainter& p, const QColor& border, const QColor& fill, bool tick) {
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(1.5, 1.5, 17, 17), 4, 4);
    p.fillPath(path, fill);
    p.setPen(QPen(border, 1.5));
    p.drawPath(path);
    if (tick) {
        QPen pen(Qt::white, 2.4);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        p.setPen(pen);
        QPolygonF mark;
        mark << QPointF(5.5, 10.5) << QPointF(8.8, 13.8) << QPointF(14.8, 6.8);
        p.drawPolyline(mark);
    }
}

void Person(QPainter& p, int w, int h, const QColor& back, const QColor& figure) {
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRectF(0, 0, w, h), back);
    p.setPen(Qt::NoPen);
    p.setBrush(figure);
    p.drawEllipse(QRectF(w * 0.33, h * 0.18, w * 0.34, h * 0.34));
    QPainterPath body;
    body.addEllipse(QRectF(w * 0.16, h * 0.58, w * 0.68, h * 0.6));
    p.drawPath(body);
}

std::vector<Recipe> Recipes() {
    std::vector<Recipe> r;
    // Hint and warning box.
    r.push_back({"ErrorBkImg.png", 8, 8,
                 [](QPainter& p) { p.fillRect(QRectF(0, 0, 8, 8), QColor(0, 0, 0, 0x66)); }});
    r.push_back({"Error.png", 495, 322, [](QPainter& p) {
                     Panel(p, 495, 322, Qt::white, QColor(0xE5, 0x53, 0x4B));
                     p.setPen(Qt::NoPen);
                     p.setBrush(QColor(0xE5, 0x53, 0x4B));
                     p.drawEllipse(QPointF(247.5, 58), 26, 26);
                     p.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::RoundCap));
                     p.drawLine(QPointF(247.5, 44), QPointF(247.5, 62));
                     p.drawPoint(QPointF(247.5, 72));
                 }});
    r.push_back({"errorclosebtn.png", 50, 50, [](QPainter& p) {
                     p.setRenderHint(QPainter::Antialiasing);
                     p.setPen(QPen(Qt::white, 2));
                     p.setBrush(QColor(0x8A, 0x8F, 0x98));
                     p.drawEllipse(QPointF(25, 25), 17, 17);
                     p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
                     p.drawLine(QPointF(19, 19), QPointF(31, 31));
                     p.drawLine(QPointF(31, 19), QPointF(19, 31));
                 }});
    auto warningPanel = [](const QColor& accent, const QColor& sign) {
        return [accent, sign](QPainter& p) {
            Panel(p, 545, 362, Qt::white, accent);
            p.setRenderHint(QPainter::Antialiasing);
            QPolygonF triangle;
            triangle << QPointF(272.5, 48) << QPointF(310, 114) << QPointF(235, 114);
            QPainterPath path;
            path.addPolygon(triangle);
            path.closeSubpath();
            p.setPen(QPen(sign, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(sign);
            p.drawPath(path);
            p.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(272.5, 70), QPointF(272.5, 92));
            p.drawPoint(QPointF(272.5, 104));
        };
    };
    r.push_back({"Warning.png", 545, 362,
                 warningPanel(QColor(0xF2, 0xA9, 0x3B), QColor(0xF2, 0xA9, 0x3B))});
    r.push_back({"SendHintBkImg.png", 545, 362, warningPanel(kBlue, kBlue)});
    r.push_back({"auto_checkbox_class_nor.png", 20, 20,
                 [](QPainter& p) { CheckSquare(p, QColor(0x9A, 0x9F, 0xA8), Qt::white, false); }});
    r.push_back(
        {"checkboxhot.png", 20, 20, [](QPainter& p) { CheckSquare(p, kBlue, Qt::white, false); }});
    r.push_back({"checked.png", 20, 20, [](QPainter& p) { CheckSquare(p, kBlue, kBlue, true); }});
    r.push_back(
        {"AgreeNor.png", 132, 42, [](QPainter& p) { PrimaryButton(p, 132, 42, false, "同意"); }});
    r.push_back(
        {"AgreeHot.png", 132, 42, [](QPainter& p) { PrimaryButton(p, 132, 42, true, "同意"); }});
    r.push_back({"RefuseNor.png", 132, 42,
                 [](QPainter& p) { SecondaryButton(p, 132, 42, false, "拒绝"); }});
    r.push_back(
        {"RefuseHot.png", 132, 42, [](QPainter& p) { SecondaryButton(p, 132, 42, true, "拒绝"); }});
    r.push_back(
        {"OkBtnNor.png", 132, 42, [](QPainter& p) { PrimaryButton(p, 132, 42, false, "确定"); }});
    r.push_back(
        {"OkBtnHot.png", 132, 42, [](QPainter& p) { PrimaryButton(p, 132, 42, true, "确定"); }});
    r.push_back({"CancelBtnNor.png", 132, 42,
                 [](QPainter& p) { SecondaryButton(p, 132, 42, false, "取消"); }});
    r.push_back({"CancelBtnHot.png", 132, 42,
                 [](QPainter& p) { SecondaryButton(p, 132, 42, true, "取消"); }});
    r.push_back({"FastAnsweringBtn.png", 132, 42,
                 [](QPainter& p) { PrimaryButton(p, 132, 42, false, "抢答"); }});
    r.push_back(
        {"SignBtn.png", 132, 42, [](QPainter& p) { PrimaryButton(p, 132, 42, false, "签到"); }});
    // Head pictures of the circular avatar.
    r.push_back({"DefaultHead.png", 80, 80, [](QPainter& p) {
                     Person(p, 80, 80, QColor(0xE3, 0xE8, 0xEF), QColor(0xA9, 0xB4, 0xC2));
                 }});
    r.push_back({"Head/100_1.png", 100, 100, [](QPainter& p) {
                     Person(p, 100, 100, QColor(0xD6, 0xE6, 0xFB), QColor(0x7F, 0xA8, 0xE0));
                 }});
    // The controls' sample layout.
    r.push_back({"DemoPanel.png", 60, 60, [](QPainter& p) {
                     OutlinedBox(p, 60, 20, QColor(0xF4, 0xF7, 0xFB), QPen(kBlue, 2));
                 }});
    r.push_back({"DemoEdit.png", 40, 40,
                 [](QPainter& p) { OutlinedBox(p, 40, 6, Qt::white, QPen(kBorder, 1.5)); }});
    r.push_back({"DemoEditFocus.png", 40, 40,
                 [](QPainter& p) { OutlinedBox(p, 40, 6, Qt::white, QPen(kBlue, 1.5)); }});
    r.push_back({"DemoOption.png", 96, 32,
                 [](QPainter& p) { SecondaryButton(p, 96, 32, false, QString()); }});
    r.push_back({"DemoOptionSel.png", 96, 32,
                 [](QPainter& p) { PrimaryButton(p, 96, 32, false, QString()); }});
    AddPageWindowImages(r);
    AddLoginRecipes(r);
    return r;
}

bool DrawAll(const QString& out, QStringList& files) {
    for (const Recipe& recipe : Recipes()) {
        for (int step : kSteps) {
            const int w = static_cast<int>(std::ceil(recipe.width * step / 100.0));
            const int h = static_cast<int>(std::ceil(recipe.height * step / 100.0));
            QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            {
                QPainter p(&image);
                p.scale(step / 100.0, step / 100.0);
                recipe.draw(p);
            }
            const QString relative = QStringLiteral("%1/%2").arg(step).arg(recipe.name);
            const QString path = out + u'/' + relative;
            QDir().mkpath(QFileInfo(path).path());
            const char* format = recipe.name.endsWith(QStringLiteral(".jpg")) ? "JPG" : "PNG";
            if (!image.save(path, format)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
                return false;
            }
            files << relative;
        }
    }
    return true;
}

// A spinner of twelve spokes, at the 100 step only (animations exist once).
bool DrawSpinner(const QString& out, const QString& name, int w, int h, QStringList& files) {
    std::vector<QRgb> palette(256);
    for (int i = 0; i < 256; ++i) {
        const double t = i / 255.0;
        palette[static_cast<size_t>(i)] = qRgb(static_cast<int>(255 + (kBlue.red() - 255) * t),
                                               static_cast<int>(255 + (kBlue.green() - 255) * t),
                                               static_cast<int>(255 + (kBlue.blue() - 255) * t));
    }
    std::vector<GifFrame> frames;
    constexpr int kSpokes = 12;
    for (int f = 0; f < kSpokes; ++f) {
        QImage coverage(w, h, QImage::Format_Grayscale8);
        coverage.fill(0);
        {
            QPainter p(&coverage);
            p.setRenderHint(QPainter::Antialiasing);
            p.translate(w / 2.0, h / 2.0);
            const double radius = std::min(w, h) * 0.32;
            for (int s = 0; s < kSpokes; ++s) {
                const int shade = 255 - ((s - f + kSpokes) % kSpokes) * 200 / kSpokes;
                p.setPen(
                    QPen(QColor(shade, shade, shade), radius * 0.22, Qt::SolidLine, Qt::RoundCap));
                const double a = s * 2 * M_PI / kSpokes;
                p.drawLine(QPointF(std::cos(a) * radius * 0.55, std::sin(a) * radius * 0.55),
                           QPointF(std::cos(a) * radius, std::sin(a) * radius));
            }
        }
        GifFrame frame;
        frame.indices.resize(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y) {
            const uchar* line = coverage.constScanLine(y);
            std::copy(line, line + w, frame.indices.begin() + static_cast<long>(y) * w);
        }
        frames.push_back(std::move(frame));
    }
    const QString relative = QStringLiteral("100/") + name;
    QDir().mkpath(out + QStringLiteral("/100"));
    if (!WriteGif(out + u'/' + relative, w, h, palette, frames)) {
        return false;
    }
    files << relative;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bd_draw_skin <output folder> <layout.xml>...\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    QStringList files;
    if (!DrawAll(out, files) || !DrawSpinner(out, QStringLiteral("Loading.gif"), 131, 100, files) ||
        !DrawSpinner(out, QStringLiteral("QRCodeLoading.gif"), 50, 50, files) ||
        !DrawProgramIcons(out, files)) {
        return 1;
    }
    QFile qrc(out + QStringLiteral("/skin.qrc"));
    if (!qrc.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return 1;
    }
    QTextStream s(&qrc);
    s << "<RCC>\n  <qresource prefix=\"/skin\">\n";
    for (const QString& f : files) {
        s << "    <file alias=\"" << f << "\">" << out << '/' << f << "</file>\n";
    }
    for (int i = 2; i < argc; ++i) {
        const QString layout = QFileInfo(QString::fromLocal8Bit(argv[i])).absoluteFilePath();
        s << "    <file alias=\"" << QFileInfo(layout).fileName() << "\">" << layout << "</file>\n";
    }
    s << "  </qresource>\n</RCC>\n";
    return 0;
}
