// Images of the page windows' title bar and of the floating toolbar.
#include <QPainterPath>

#include "skin/tools/skin_font.h"
#include "skin/tools/skin_recipe.h"

namespace {

const QColor kBlue(0x2F, 0x80, 0xED);
const QColor kBlueDark(0x1F, 0x5F, 0xC0);
const QColor kBar(0x23, 0x2F, 0x45, 0xEE);
const QColor kGlyph(0x5A, 0x65, 0x78);
const QColor kPanelBorder(0xD9, 0xDD, 0xE3);

QPen RoundPen(const QColor& colour, double width) {
    QPen pen(colour, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// Title-bar buttons: a white glyph, on a light disc when hot.
enum class Glyph { Minimise, Maximise, Restore, Close };

void TitleButton(QPainter& p, Glyph glyph, bool hot) {
    p.setRenderHint(QPainter::Antialiasing);
    if (hot) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 0x40));
        p.drawEllipse(QRectF(1, 1, 28, 28));
    }
    p.setPen(RoundPen(Qt::white, 2));
    p.setBrush(Qt::NoBrush);
    switch (glyph) {
        case Glyph::Minimise:
            p.drawLine(QPointF(9, 15), QPointF(21, 15));
            break;
        case Glyph::Maximise:
            p.drawRect(QRectF(9, 9, 12, 12));
            break;
        case Glyph::Restore:
            p.drawRect(QRectF(8, 12, 10, 10));
            p.drawPolyline(QPolygonF() << QPointF(12, 12) << QPointF(12, 8) << QPointF(22, 8)
                                       << QPointF(22, 18) << QPointF(18, 18));
            break;
        case Glyph::Close:
            p.drawLine(QPointF(10, 10), QPointF(20, 20));
            p.drawLine(QPointF(20, 10), QPointF(10, 20));
            break;
    }
}

// The toolbar's activity glyphs, drawn in a 40 x 40 box.
using GlyphFn = void (*)(QPainter&, const QColor&);

void SignInGlyph(QPainter& p, const QColor& c) {
    p.setPen(RoundPen(c, 2.5));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(9, 8, 22, 26), 3, 3);
    p.drawPolyline(QPolygonF() << QPointF(14, 21) << QPointF(18.5, 25.5) << QPointF(26, 16));
}

void PickGlyph(QPainter& p, const QColor& c) {
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QRectF(14, 7, 12, 12));
    QPainterPath body;
    body.addRoundedRect(QRectF(9, 21, 22, 13), 6, 6);
    p.drawPath(body);
}

void AnswerGlyph(QPainter& p, const QColor& c) {
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    QPolygonF bolt;
    bolt << QPointF(23, 5) << QPointF(11, 22) << QPointF(19, 22) << QPointF(16, 35)
         << QPointF(29, 17) << QPointF(21, 17) << QPointF(23, 5);
    p.drawPolygon(bolt);
}

void VoteGlyph(QPainter& p, const QColor& c) {
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRoundedRect(QRectF(9, 20, 6, 14), 2, 2);
    p.drawRoundedRect(QRectF(17, 12, 6, 22), 2, 2);
    p.drawRoundedRect(QRectF(25, 16, 6, 18), 2, 2);
}

void TalkGlyph(QPainter& p, const QColor& c) {
    p.setPen(RoundPen(c, 2.5));
    p.setBrush(Qt::NoBrush);
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(7, 9, 26, 18), 7, 7);
    p.drawPath(bubble);
    p.drawLine(QPointF(14, 27), QPointF(11, 33));
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    for (double x : {14.0, 20.0, 26.0}) {
        p.drawEllipse(QPointF(x, 18), 1.8, 1.8);
    }
}

void SlidesGlyph(QPainter& p, const QColor& c) {
    p.setPen(RoundPen(c, 2.5));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(7, 9, 26, 18));
    p.drawLine(QPointF(20, 27), QPointF(20, 33));
    p.drawLine(QPointF(14, 33), QPointF(26, 33));
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPolygon(QPolygonF() << QPointF(17, 13) << QPointF(25, 18) << QPointF(17, 23));
}

void QuitGlyph(QPainter& p, const QColor& c) {
    p.setPen(RoundPen(c, 2.5));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(9, 10, 22, 22), 120 * 16, 300 * 16);
    p.drawLine(QPointF(20, 7), QPointF(20, 19));
}

// One option of the toolbar: normal, pushed and selected side by side.
void ActivitySprite(QPainter& p, GlyphFn glyph, const QString& label) {
    p.setRenderHint(QPainter::Antialiasing);
    for (int state = 0; state < 3; ++state) {
        p.save();
        p.translate(state * 64, 0);
        const QColor disc = state == 0   ? QColor(0xF0, 0xF3, 0xF8)
                            : state == 1 ? QColor(0xDD, 0xE6, 0xF5)
                                         : kBlue;
        const QColor ink = state == 2 ? Qt::white : state == 1 ? kBlueDark : kGlyph;
        p.setPen(Qt::NoPen);
        p.setBrush(disc);
        p.drawEllipse(QRectF(10, 2, 44, 44));
        p.translate(12, 4);
        glyph(p, ink);
        p.translate(-12, -4);
        p.setPen(state == 0 ? kGlyph : kBlueDark);
        p.setFont(SkinFont(12));
        p.drawText(QRectF(0, 47, 64, 17), Qt::AlignCenter, label);
        p.restore();
    }
}

// The round buttons of the toolbar's column: a disc with a glyph and a word.
void ColumnButton(QPainter& p, double x, double y, double size, const QColor& fill, GlyphFn glyph,
                  const QString& label) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(QRectF(x, y, size, size));
    p.save();
    const double scale = size / 64.0;
    p.translate(x + size / 2 - 20 * scale, y + 6 * scale);
    p.scale(scale, scale);
    glyph(p, Qt::white);
    p.restore();
    p.setPen(Qt::white);
    p.setFont(SkinFont(static_cast<int>(13 * size / 64.0)));
    p.drawText(QRectF(x, y + size * 0.66, size, size * 0.26), Qt::AlignCenter, label);
}

void InteractGlyph(QPainter& p, const QColor& c) {
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 2; ++col) {
            p.drawRoundedRect(QRectF(10 + col * 11, 4 + row * 11, 9, 9), 2, 2);
        }
    }
}

void MoreGlyph(QPainter& p, const QColor& c) {
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    for (double x : {12.0, 20.0, 28.0}) {
        p.drawEllipse(QPointF(x, 14), 3, 3);
    }
}

void CoursewareGlyph(QPainter& p, const QColor& c) {
    p.setPen(RoundPen(c, 2.2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(9, 4, 22, 16));
    p.drawLine(QPointF(20, 20), QPointF(20, 24));
}

void Chevron(QPainter& p, bool up) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 0x30));
    p.drawEllipse(QRectF(1, 1, 18, 18));
    p.setPen(RoundPen(Qt::white, 1.8));
    if (up) {
        p.drawPolyline(QPolygonF() << QPointF(6, 12) << QPointF(10, 8) << QPointF(14, 12));
    } else {
        p.drawPolyline(QPolygonF() << QPointF(6, 8) << QPointF(10, 12) << QPointF(14, 8));
    }
}

}  // namespace

void AddPageWindowImages(std::vector<Recipe>& r) {
    // Title bar of the page windows.
    const struct {
        const char* name;
        Glyph glyph;
    } buttons[] = {{"MinBtn", Glyph::Minimise},
                   {"MaxBtn", Glyph::Maximise},
                   {"RestoreBtn", Glyph::Restore},
                   {"HideBtn", Glyph::Close}};
    for (const auto& b : buttons) {
        const Glyph glyph = b.glyph;
        r.push_back({QString::fromLatin1(b.name) + QStringLiteral("Nor.png"), 30, 30,
                     [glyph](QPainter& p) { TitleButton(p, glyph, false); }});
        r.push_back({QString::fromLatin1(b.name) + QStringLiteral("Hot.png"), 30, 30,
                     [glyph](QPainter& p) { TitleButton(p, glyph, true); }});
    }
    r.push_back({"LoginReturnBtn.png", 160, 40, [](QPainter& p) {
                     p.setRenderHint(QPainter::Antialiasing);
                     QPainterPath path;
                     path.addRoundedRect(QRectF(1, 1, 158, 38), 19, 19);
                     p.setPen(QPen(kBlue, 1.5));
                     p.setBrush(Qt::NoBrush);
                     p.drawPath(path);
                     p.setPen(kBlue);
                     p.setFont(SkinFont(16));
                     p.drawText(QRectF(0, 0, 160, 40), Qt::AlignCenter, "返回登录");
                 }});

    // The toolbar.
    r.push_back({"ResourceBkImgLeft.png", 350, 82, [](QPainter& p) {
                     p.setRenderHint(QPainter::Antialiasing);
                     QPainterPath path;
                     path.addRoundedRect(QRectF(1, 1, 400, 80), 40, 40);
                     p.setClipRect(QRectF(0, 0, 350, 82));
                     p.fillPath(path, Qt::white);
                     p.setPen(QPen(kPanelBorder, 1.5));
                     p.drawPath(path);
                 }});
    const struct {
        const char* file;
        GlyphFn glyph;
        const char* label;
    } activities[] = {
        {"SignIn.png", SignInGlyph, "签到"},     {"SelectStudent.png", PickGlyph, "选人"},
        {"Answer.png", AnswerGlyph, "抢答"},     {"Vote.png", VoteGlyph, "投票"},
        {"StartTalking.png", TalkGlyph, "讨论"}, {"PPTImg.png", SlidesGlyph, "课件"},
        {"QuitImg.png", QuitGlyph, "退出"}};
    for (const auto& a : activities) {
        const GlyphFn glyph = a.glyph;
        const QString label = QString::fromUtf8(a.label);
        r.push_back({QString::fromLatin1(a.file), 192, 65,
                     [glyph, label](QPainter& p) { ActivitySprite(p, glyph, label); }});
    }
    // Taller than its two 50-pixel caps, so that its sides have something to stretch.
    r.push_back({"minUIBkImg.png", 84, 120, [](QPainter& p) {
                     p.setRenderHint(QPainter::Antialiasing);
                     QPainterPath path;
                     path.addRoundedRect(QRectF(0.5, 0.5, 83, 119), 41.5, 41.5);
                     p.fillPath(path, kBar);
                 }});
    r.push_back({"CloseMainWnd.png", 20, 20, [](QPainter& p) {
                     p.setRenderHint(QPainter::Antialiasing);
                     p.setPen(Qt::NoPen);
                     p.setBrush(QColor(0xE5, 0x53, 0x4B));
                     p.drawEllipse(QRectF(1, 1, 18, 18));
                     p.setPen(RoundPen(Qt::white, 1.8));
                     p.drawLine(QPointF(7, 7), QPointF(13, 13));
                     p.drawLine(QPointF(13, 7), QPointF(7, 13));
                 }});
    r.push_back({"InteractBkImgNor.png", 80, 80,
                 [](QPainter& p) { ColumnButton(p, 8, 8, 64, kBlue, InteractGlyph, "互动"); }});
    r.push_back({"CoursewareBkImg.png", 84, 98, [](QPainter& p) {
                     ColumnButton(p, 10, 17, 64, QColor(0x3B, 0xB2, 0x7A), CoursewareGlyph, "课件");
                 }});
    r.push_back({"MoreBkImg.png", 84, 98, [](QPainter& p) {
                     ColumnButton(p, 10, 17, 64, QColor(0x8A, 0x63, 0xD2), MoreGlyph, "更多");
                 }});
    r.push_back({"ZoomInBtnImg.png", 20, 20, [](QPainter& p) { Chevron(p, false); }});
    r.push_back({"ZoomOutBtnImg.png", 20, 20, [](QPainter& p) { Chevron(p, true); }});
    r.push_back({"FloatLoginBtn.png", 82, 82, [](QPainter& p) {
                     p.setRenderHint(QPainter::Antialiasing);
                     QRadialGradient shade(QPointF(41, 30), 48);
                     shade.setColorAt(0, kBlue.lighter(115));
                     shade.setColorAt(1, kBlueDark);
                     p.setPen(QPen(Qt::white, 2));
                     p.setBrush(shade);
                     p.drawEllipse(QRectF(3, 3, 76, 76));
                     p.setPen(Qt::white);
                     p.setFont(SkinFont(34, true));
                     p.drawText(QRectF(3, 3, 76, 76), Qt::AlignCenter, "B");
                 }});
}
