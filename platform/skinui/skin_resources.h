// Where layouts and images come from: the program's built-in skin resources
// (":/skin", packed with Qt's resource system), or a disk folder that
// BRIGHTDESK_SKIN_DIR or SetRoot names, so a developer can try a layout
// without a rebuild. Layouts sit at the root, images in one folder per DPI
// step (100, 125, 150, 175, 200); a step that lacks an image falls back to
// 100, then to the root. Absolute disk paths are taken as they are.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <optional>

namespace bd::skin {

class SkinResources {
public:
    static QString Root();
    // An empty root restores the default.
    static void SetRoot(const QString& root);

    static std::optional<QByteArray> ReadLayout(const QString& name);

    struct ImageFile {
        QString path;
        int step = 100;  // the folder the file came from (100 for absolute paths and the root)
    };
    static std::optional<ImageFile> FindImage(const QString& name, int step);

    // The image, cached for skin files; files given by absolute path are read
    // afresh each time, since the program rewrites some of them (the QR code).
    // A null image when missing or unreadable.
    static QImage LoadImage(const QString& name, int step, int* foundStep = nullptr);
    // Starts decoding the skin's images of these names on a worker, so that
    // their first LoadImage finds them ready or waits only for the rest.
    static void Prefetch(const QStringList& names, int step);
    static void ClearCache();
};

// '\\' in names written for the original layouts becomes '/'.
QString NormaliseSkinName(const QString& name);

}  // namespace bd::skin
