// The login window's images: the panel, the code boxes, the account edits and
// button, the title strip's logo and buttons, and the QR area's pictures.
#include <QLinearGradient>
#include <QPainterPath>

#include "skin/tools/skin_font.h"
#include "skin/tools/skin_recipe.h"

namespace {

const QColor kDeep(0x23, 0x35, 0x8C);
const QColor kBright(0x3F, 0x6B, 0xD8);
const QColor kAccent(0x2F, 0x80, 0xED);
const QColor kLine(0xD9, 0xDD, 0xE3);
const QColor kGrey(0x8A, 0x8F, 0x98);

QPainterPath Rounded(double x, double y, double w, double h, double r) {
    QPainterPath path;
    path.addRoundedRect(QRectF(x, y, w, h), r, r);
    return path;
}

void Background(QPainter& p, int w, int h) {
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, w, h);
    gradient.setColorAt(0, kDeep);
    gradient.setColorAt(1, kBright);
    const QPainterPath panel = Rounded(0, 0, w, h, 16);
    p.fillPath(panel, gradient);
    // Two faint rings give the panel some depth.
    p.setClipPath(panel);
    p.setPen(QPen(QColor(255, 255, 255, 26), 28));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(w * 0.9, h * 0.05), 150, 150);
    p.drawEllipse(QPointF(w * 0.05, h * 1.0), 120, 120);
    p.setClipping(false);
}

void Box(QPainter& p, int w, int h, const QColor& border, double borderWidth, double radius) {
    p.setRenderHint(QPainter::Antialiasing);
    const double inset = borderWidth / 2 + 0.5;
    const QPainterPath path = Rounded(inset, inset, w - 2 * inset, h - 2 * inset, radius);
    p.fillPath(path, Qt::white);
    p.setPen(QPen(border, borderWidth));
    p.drawPath(path);
}

void TextButton(QPainter& p, int w, int h, const QColor& fill, const QColor& border,
                const QColor& text, const QString& label, int fontSize) {
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath path = Rounded(1, 1, w - 2, h - 2, (h - 2) / 2.0);
    p.fillPath(path, fill);
    if (border.alpha() > 0) {
        p.setPen(QPen(border, 1.2));
        p.drawPath(path);
    }
    p.setPen(text);
    p.setFont(SkinFont(fontSize));
    p.drawText(QRectF(0, 0, w, h), Qt::AlignCenter, label);
}

// A few QR-like squares, for the logo and the failure picture.
void Finder(QPainter& p, double x, double y, double size, const QColor& colour) {
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    QPainterPath ring;
    ring.addRect(QRectF(x, y, size, size));
    ring.addRect(QRectF(x + size / 7, y + size / 7, size * 5 / 7, size * 5 / 7));
    p.drawPath(ring);
    p.drawRect(QRectF(x + size * 2 / 7, y + size * 2 / 7, size * 3 / 7, size * 3 / 7));
}

}  // namespace

void AddLoginRecipes(std::vector<Recipe>& r) {
    r.push_back({"background.png", 706, 474, [](QPainter& p) { Background(p, 706, 474); }});
    r.push_back({"InputNumEdtNor.png", 58, 58, [](QPainter& p) { Box(p, 58, 58, kLine, 1.5, 8); }});
    r.push_back({"InputNumEdtHot.png", 58, 58, [](QPainter& p) { Box(p, 58, 58, kAccent, 3, 8); }});
    r.push_back({"InputBkImg.png", 40, 44, [](QPainter& p) { Box(p, 40, 44, kLine, 1, 6); }});
    r.push_back({"LoginBtn.png", 300, 44, [](QPainter& p) {
                     TextButton(p, 300, 44, QColor(0xFF, 0xA9, 0x2E), Qt::transparent, Qt::white,
                                QStringLiteral("登录"), 18);
                 }});
    r.push_back({"QRSplitLine.png", 1, 272, [](QPainter& p) {
                     p.fillRect(QRectF(0, 16, 1, 240), QColor(255, 255, 255, 80));
                 }});
    r.push_back({"Line.png", 8, 2,
                 [](QPainter& p) { p.fillRect(QRectF(0, 0, 8, 2), QColor(255, 255, 255, 70)); }});
    r.push_back({"backBtnBkImg.png", 18, 13, [](QPainter& p) {
                     p.setRenderHint(QPainter::Antialiasing);
                     QPen pen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
                     p.setPen(pen);
                     p.drawLine(QPointF(2, 6.5), QPointF(16, 6.5));
                     p.drawPolyline(QPolygonF{QPointF(7, 1.5), QPointF(2, 6.5), QPointF(7, 11.5)});
                 }});
    r.push_back({"Logo.png", 90, 90, [](QPainter& p) {
                     p.setRenderHint(QPainter::Antialiasing);
                     p.setPen(QPen(kAccent, 4));
                     p.setBrush(Qt::white);
                     p.drawEllipse(QPointF(45, 45), 41, 41);
                     // A screen with a phone beside it: the code puts one on the other.
                     p.setPen(QPen(kDeep, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                     p.setBrush(Qt::NoBrush);
                     p.drawRoundedRect(QRectF(20, 27, 40, 28), 3, 3);
                     p.drawLine(QPointF(34, 62), QPointF(46, 62));
                     p.drawLine(QPointF(40, 55), QPointF(40, 62));
                     p.setBrush(kAccent);
                     p.setPen(QPen(Qt::white, 2));
                     p.drawRoundedRect(QRectF(52, 38, 18, 28), 3, 3);
                 }});
    r.push_back({"LoginMixBtnNor.png", 14, 14, [](QPainter& p) {
                     p.setRenderHint(QPainter::Antialiasing);
                     p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
                     p.drawLine(QPointF(2, 7), QPointF(12, 7));
                 }});
    r.push_back({"LoginCloseBtnNor.png", 14, 14, [](QPainter& p) {
                     p.setRenderHint(QPainter::Antialiasing);
                     p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
                     p.drawLine(QPointF(2, 2), QPointF(12, 12));
                     p.drawLine(QPointF(12, 2), QPointF(2, 12));
                 }});
    r.push_back({"QRCodeLogo.jpg", 36, 36, [](QPainter& p) {
                     p.setRenderHint(QPainter::Antialiasing);
                     p.fillRect(QRectF(0, 0, 36, 36), Qt::white);
                     p.fillPath(Rounded(3, 3, 30, 30, 6), kAccent);
                     p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
                     p.drawLine(QPointF(12, 24), QPointF(18, 11));
                     p.drawLine(QPointF(18, 11), QPointF(24, 24));
                 }});
    r.push_back({"QRCodeBackLoad.png", 173, 30, [](QPainter& p) {
                     TextButton(p, 173, 30, Qt::white, kAccent, kAccent,
                                QStringLiteral("返回二维码"), 14);
                 }});
    r.push_back({"QRCodeReload.png", 173, 30, [](QPainter& p) {
                     TextButton(p, 173, 30, kAccent, Qt::transparent, Qt::white,
                                QStringLiteral("刷新二维码"), 14);
                 }});
    r.push_back({"QRCodeFailure.png", 165, 150, [](QPainter& p) {
                     p.setRenderHint(QPainter::Antialiasing);
                     const QColor faded(0xC8, 0xCC, 0xD2);
                     Finder(p, 30, 8, 35, faded);
                     Finder(p, 100, 8, 35, faded);
                     Finder(p, 30, 78, 35, faded);
                     p.setPen(Qt::NoPen);
                     p.setBrush(faded);
                     for (int i = 0; i < 5; ++i) {
                         p.drawRect(QRectF(100 + (i % 3) * 12, 80 + (i / 3) * 14, 8, 8));
                     }
                     p.setPen(kGrey);
                     p.setFont(SkinFont(16, true));
                     p.drawText(QRectF(0, 118, 165, 28), Qt::AlignCenter,
                                QStringLiteral("二维码已失效"));
                 }});
}
