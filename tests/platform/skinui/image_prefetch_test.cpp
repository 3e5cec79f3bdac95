// Images decoded ahead on a worker: whoever asks first, the prefetch or the
// paint, every image comes out as its file holds it, and a name with no file
// is no image.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <thread>
#include <vector>

#include "platform/skinui/skin_resources.h"
#include "tests/support/temp_dir.h"

using bd::skin::SkinResources;

namespace {

TEST(ImagePrefetch, EveryImageIsItsFileWhetherAskedBeforeDuringOrAfterTheDecode) {
    bdtest::TempDir dir;
    const QString root = QString::fromStdString(dir.path().string());
    QDir().mkpath(root + QStringLiteral("/100"));
    constexpr int kImages = 24;
    QStringList names;
    for (int i = 0; i < kImages; ++i) {
        QImage image(300, 200, QImage::Format_ARGB32);
        image.fill(QColor(i * 10, 255 - i * 10, 7, 255));
        const QString name = QStringLiteral("i%1.png").arg(i);
        ASSERT_TRUE(image.save(root + QStringLiteral("/100/") + name));
        names << name;
    }
    names << QStringLiteral("missing.png") << QStringLiteral("i0.png");
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        SkinResources::SetRoot(root);  // an empty cache
        SkinResources::Prefetch(names, 100);
        // Two painters at once, one from the end, while the worker decodes.
        auto check = [&](bool backwards) {
            for (int k = 0; k < kImages; ++k) {
                const int i = backwards ? kImages - 1 - k : k;
                const QImage image = SkinResources::LoadImage(names[i], 100);
                ASSERT_EQ(image.size(), QSize(300, 200)) << i;
                EXPECT_EQ(image.pixelColor(150, 100), QColor(i * 10, 255 - i * 10, 7, 255)) << i;
            }
        };
        std::thread other(check, true);
        check(false);
        other.join();
        EXPECT_TRUE(SkinResources::LoadImage(QStringLiteral("missing.png"), 100).isNull());
    }
    SkinResources::SetRoot(QString());
}

}  // namespace
