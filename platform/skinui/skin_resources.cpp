/*
 * Resolves skin names to files below the root and keeps decoded images in a cache keyed by full
 * path. LoadImage looks in the cache, then waits for a decode that Prefetch has under way, and
 * decodes on its own thread only when neither has the image. One mutex guards the root override,
 * the cache and the table of pending decodes; it is released before decoding or waiting, so a slow
 * image does not block other lookups.
 */
#include "platform/skinui/skin_resources.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <atomic>
#include <cstdlib>
#include <future>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/sys/joined_threads.h"

namespace bd::skin {

namespace {
// Not recursive: Root() takes it, and so does FindImage through Root(), so neither may be called
// while it is held.
std::mutex mutex;
QString rootOverride;
QHash<QString, QImage> cache;
// Decodes started by Prefetch and not yet in the cache, by path.
QHash<QString, std::shared_future<QImage>> pending;

QImage Decode(const QString& path) {
    QImage image(path);
    // Converted once here, so that drawing a cached image need not convert it each time.
    return image.isNull() ? image : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Prefetch's workers, joined at the latest when the application object goes,
// since decoding needs Qt's image readers; what they have not decoded by then
// is left undone.
std::atomic<bool> prefetchStopping{false};
bd::sys::JoinedThreads prefetchers;

void JoinPrefetchers() {
    // Set before the join, so that workers skip the images they have not begun and the wait lasts
    // only for decodes under way.
    prefetchStopping.store(true);
    prefetchers.JoinAll();
}

QString DefaultRoot() {
    // A variable that is set but empty counts as unset.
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
    // The keys hold the full path, so a decode still pending for the old root cannot be mistaken
    // for an image of a different one.
    cache.clear();
}

std::optional<QByteArray> SkinResources::ReadLayout(const QString& name) {
    const QString clean = NormaliseSkinName(name);
    // Keeps a relative name below the root. The test is on the text alone, so "a..b.xml" is
    // refused as well.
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
    // Qt counts resource paths as absolute too; the colon test keeps them out of this branch for
    // disk files.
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
    // The first hit wins: "a.png" at step 150 is tried as 150/a.png, 100/a.png and then a.png at
    // the root. At step 100 the second try just repeats the first.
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
    // Set as soon as a file is found, even if it then fails to decode; left alone when there is no
    // file.
    if (foundStep != nullptr) {
        *foundStep = file->step;
    }
    const bool fromSkin =
        !QDir::isAbsolutePath(NormaliseSkinName(name)) || NormaliseSkinName(name).startsWith(u':');
    if (!fromSkin) {
        return QImage(file->path);
    }
    std::shared_future<QImage> ahead;
    {
        // Both tables are searched under one lock. A worker moves its image from one to the other
        // in a single locked step, so it cannot be missed in between.
        std::lock_guard lock(mutex);
        if (auto it = cache.find(file->path); it != cache.end()) {
            return it.value();
        }
        if (auto it = pending.find(file->path); it != pending.end()) {
            ahead = it.value();
        }
    }
    if (ahead.valid()) {
        // Waits with the mutex released: the worker needs it to finish, and holding it here would
        // deadlock.
        return ahead.get();
    }
    QImage image = Decode(file->path);
    // A failed decode is not cached, so the next call tries the file again.
    if (!image.isNull()) {
        std::lock_guard lock(mutex);
        cache.insert(file->path, image);
    }
    return image;
}

void SkinResources::Prefetch(const QStringList& names, int step) {
    if (prefetchStopping.load()) {
        return;
    }
    static std::once_flag once;
    // Without an application object the once-flag stays unused, and a later call can still
    // register the join.
    if (QCoreApplication::instance() != nullptr) {
        std::call_once(once, [] { qAddPostRoutine(JoinPrefetchers); });
    }
    QStringList paths;
    for (const QString& name : names) {
        const QString clean = NormaliseSkinName(name);
        if (QDir::isAbsolutePath(clean) && !clean.startsWith(u':')) {
            continue;  // a file of the user's: never cached
        }
        // Runs before the lock below, because FindImage takes the mutex through Root(). Names that
        // fall back to the same file are queued once.
        if (auto file = FindImage(name, step); file && !paths.contains(file->path)) {
            paths << file->path;
        }
    }
    // Shared because a promise can only be moved: the lambda stays copyable, and is still usable
    // here if no thread starts.
    auto work = std::make_shared<std::vector<std::pair<QString, std::promise<QImage>>>>();
    {
        std::lock_guard lock(mutex);
        for (const QString& path : paths) {
            if (cache.contains(path) || pending.contains(path)) {
                continue;
            }
            std::promise<QImage> promise;
            // Entered before the worker starts, so a LoadImage right after this call finds the
            // future instead of decoding the image again.
            pending.insert(path, promise.get_future().share());
            work->emplace_back(path, std::move(promise));
        }
    }
    if (work->empty()) {
        return;
    }
    auto decode = [work] {
        for (auto& [path, promise] : *work) {
            // When stopping, the loop still runs to its end with null images: each promise must be
            // fulfilled, or a LoadImage waiting on it would not get a result.
            QImage image = prefetchStopping.load() ? QImage() : Decode(path);
            {
                std::lock_guard lock(mutex);
                if (!image.isNull()) {
                    cache.insert(path, image);
                }
                pending.remove(path);
            }
            promise.set_value(image);
        }
    };
    if (!prefetchers.Start(decode)) {
        decode();  // no thread to be had: the images come now
    }
}

void SkinResources::ClearCache() {
    std::lock_guard lock(mutex);
    // Pending decodes are not cancelled and still put their images in the cache when they finish.
    cache.clear();
}

}  // namespace bd::skin
