// The fonts a layout declares (<Font id name size bold underline italic
// default>). Sizes are pixel heights at 96 DPI. Windows face names that Linux
// lacks map to the installed CJK face, so Chinese text renders.
#pragma once

#include <QFont>
#include <QString>
#include <map>

namespace bd::skin {

struct FontSpec {
    QString face;
    int size = 12;
    bool bold = false;
    bool underline = false;
    bool italic = false;
};

// "微软雅黑", "Microsoft YaHei", "宋体", "SimSun" and an empty name give
// "Noto Sans CJK SC"; any other name stays.
QString MapFontFace(const QString& face);

class FontTable {
public:
    void Add(int id, const FontSpec& spec, bool isDefault);
    bool Has(int id) const { return fonts_.count(id) != 0; }
    // The font of this id (the default font for an unknown id), scaled for dpi.
    QFont Get(int id, int dpi) const;
    QFont Default(int dpi) const;
    void Clear();

private:
    std::map<int, FontSpec> fonts_;
    int defaultId_ = -1;
};

QFont MakeFont(const FontSpec& spec, int dpi);

}  // namespace bd::skin
