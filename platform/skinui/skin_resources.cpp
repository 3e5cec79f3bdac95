#include "platform/skinui/skin_resources.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <cstdlib>
#include <mutex>

namespace bd::skin {

namespace {
std::mutex mutex;
QString rootOverride;
QHash<QString, QImage> cache;

QString DefaultRoot() {
    if (const char* env = std::getenv("BRIGHTDESK_SKIN_DIR"); env != nullptr && *env != '\0') {
        return QString::fromLocal8Bit(env);
    }
    return QStringLiteral(":/skin");
}

bool IsFile(const QString& path) {
    QFileInfo info(path);
    return info.exists() && info.isFile();
}
}  // namespace

QString NormaliseSkinName(const QString& name) {
    QString out = name;
    out.replace(u'\\', u'/');
    return out;
}

QString SkinResources::Root() {
    std::lock_guard lock(mutex);
    return rootOverride.isEmpty() ? DefaultRoot() : rootOverride;
}

void SkinResources::SetRoot(const QString& root) {
    std::lock_guard lock(mutex);
    rootOverride = root;
    cache.clear();
}

std::optional<QByteArray> SkinResources::ReadLayout(const QString& name) {
    const QString clean = NormaliseSkinName(name);
    if (clean.isEmpty() || clean.contains(QStringLiteral(".."))) {
        return std::nullopt;
    }
    QFile file(QDir::isAbsolutePath(clean) ? clean : Root() + u'/' + clean);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return file.readAll();
}

std::optional<SkinResources::ImageFile> SkinResources::FindImage(const QString& name, int step) {
    const QString clean = NormaliseSkinName(name);
    if (clean.isEmpty()) {
        return std::nullopt;
    }
    if (QDir::isAbsolutePath(clean) && !clean.startsWith(u':')) {
        if (IsFile(clean)) {
            return ImageFile{clean, 100};
        }
        return std::nullopt;
    }
    if (clean.contains(QStringLiteral(".."))) {
        return std::nullopt;
    }
    const QString root = Root();
    const int steps[] = {step, 100};
    for (int s : steps) {
        QString path = QStringLiteral("%1/%2/%3").arg(root).arg(s).arg(clean);
        if (IsFile(path)) {
            return ImageFile{path, s};
        }
    }
    QString path = root + u'/' + clean;
    if (IsFile(path)) {
        return ImageFile{path, 100};
    }
    return std::nullopt;
}

QImage SkinResources::LoadImage(const QString& name, int step, int* foundStep) {
    auto file = FindImage(name, step);
    if (!file) {
        return {};
    }
    if (foundStep != nullptr) {
        *foundStep = file->step;
    }
    const bool fromSkin =
        !QDir::isAbsolutePath(NormaliseSkinName(name)) || NormaliseSkinName(name).startsWith(u':');
    if (!fromSkin) {
        return QImage(file->path);
    }
    std::lock_guard lock(mutex);
    auto it = cache.find(file->path);
    if (it != cache.end()) {
        return it.value();
    }
    QImage image(file->path);
    if (!image.isNull()) {
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        cache.insert(file->path, image);
    }
    return image;
}

void SkinResources::ClearCache() {
    std::lock_guard lock(mutex);
    cache.clear();
}

}  // namespace bd::skin
