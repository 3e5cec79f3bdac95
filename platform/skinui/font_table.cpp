/*
 * Stores font declarations by id and builds a QFont from them on each request, scaled for the DPI
 * the caller passes. A lookup falls back from the asked id to the default id and then to a plain
 * FontSpec, so it yields a font even from an empty table.
 */
#include "platform/skinui/font_table.h"

#include "platform/skinui/dpi.h"

namespace bd::skin {

QString MapFontFace(const QString& face) {
    static const QString kCjk = QStringLiteral("Noto Sans CJK SC");
    if (face.isEmpty() || face == QStringLiteral("微软雅黑") ||
        face.compare(QStringLiteral("Microsoft YaHei"), Qt::CaseInsensitive) == 0 ||
        face == QStringLiteral("宋体") ||
        face.compare(QStringLiteral("SimSun"), Qt::CaseInsensitive) == 0) {
        return kCjk;
    }
    return face;
}

QFont MakeFont(const FontSpec& spec, int dpi) {
    QFont font(MapFontFace(spec.face));
    // A size of 12 at 144 DPI gives 18 pixels. The floor of 1 is there because QFont does not
    // accept a pixel size of zero or less.
    font.setPixelSize(std::max(1, Scale(spec.size, dpi)));
    font.setBold(spec.bold);
    font.setUnderline(spec.underline);
    font.setItalic(spec.italic);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

void FontTable::Add(int id, const FontSpec& spec, bool isDefault) {
    fonts_[id] = spec;
    // The first font added serves as default until one marked as default replaces it; of several
    // marked ones the last wins.
    if (isDefault || defaultId_ < 0) {
        defaultId_ = id;
    }
}

QFont FontTable::Get(int id, int dpi) const {
    auto it = fonts_.find(id);
    if (it == fonts_.end()) {
        return Default(dpi);
    }
    return MakeFont(it->second, dpi);
}

QFont FontTable::Default(int dpi) const {
    auto it = fonts_.find(defaultId_);
    if (it == fonts_.end()) {
        return MakeFont(FontSpec{}, dpi);
    }
    return MakeFont(it->second, dpi);
}

void FontTable::Clear() {
    fonts_.clear();
    defaultId_ = -1;
}

}  // namespace bd::skin
