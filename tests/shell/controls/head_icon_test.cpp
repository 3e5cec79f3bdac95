// The circular head picture: its attributes, where SetHeadImage finds a file,
// and what it paints (picture inside the ellipse, the outline, nothing without
// a picture).
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTest>

#include "platform/skinui/dpi.h"
#include "platform/skinui/skin_resources.h"
#include "shell/controls/head_icon_ui.h"
#include "skin/skin_assets.h"
#include "tests/platform/skinui/skin_fixture.h"
#include "tests/support/temp_dir.h"

using skintest::PixelOf;
using skintest::RecordingWindow;

namespace {

// The root is painted blue, so a pixel the head leaves alone can be told from the red picture and
// from the outline. The head takes the 80 by 80 square at the left edge, which puts its centre at
// (40, 40), and the pen width of 4 makes the outline thick enough to be hit at (40, 1).
const char* kHost = R"(<?xml version="1.0" encoding="UTF-8"?>
<Window size="200,120">
  <HorizontalLayout name="root" bkcolor="#FF0000FF">
    <HeadIcon name="head" width="80" height="80" penwidth="4"/>
    <Control/>
  </HorizontalLayout>
</Window>)";

class HeadIcon : public skintest::SkinTest {
protected:
    void SetUp() override {
        SkinTest::SetUp();
        // Show creates its window from Host.xml by name, so the layout has to be written before
        // any test calls it.
        WriteLayout(QStringLiteral("Host.xml"), QString::fromUtf8(kHost));
    }
    void TearDown() override {
        // The window and the controls in it go first, while the base fixture's set-up still
        // stands.
        window_.reset();
        SkinTest::TearDown();
    }
    CHeadIconUI* Show() {
        window_ = std::make_unique<RecordingWindow>(QStringLiteral("Host.xml"));
        // Set before Create, because the HeadIcon tag of the layout has to become a CHeadIconUI
        // while the controls are built. Other tags get null from this factory.
        window_->factory = [](const QString& tag) -> bd::skin::CControlUI* {
            return tag == u"HeadIcon" ? new CHeadIconUI : nullptr;
        };
        EXPECT_TRUE(window_->Create(nullptr, QStringLiteral("host"), 0, 0));
        window_->ShowWindow();
        // The painting test reads pixels, so the window has to be on the screen before the control
        // is handed out.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        // Null when the control is missing or is of another class, so the caller has to check the
        // result before using it.
        return dynamic_cast<CHeadIconUI*>(window_->FindControl(QStringLiteral("head")));
    }
    // Writes a picture of one colour and returns its full path. One colour means that scaling the
    // 40 by 40 picture to the control cannot change what a test reads from its middle. Folders
    // named in `relative`, such as Skin/150, are made first, since saving an image does not create
    // them.
    static QString SavePicture(const bdtest::TempDir& dir, const std::string& relative,
                               QColor colour) {
        const QString path = QString::fromStdString((dir.path() / relative).string());
        QDir().mkpath(QFileInfo(path).path());
        QImage image(40, 40, QImage::Format_ARGB32);
        image.fill(colour);
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }

    std::unique_ptr<RecordingWindow> window_;
};

TEST_F(HeadIcon, AttributesAndDefaults) {
    CHeadIconUI head;
    EXPECT_EQ(head.GetClass(), QStringLiteral("HeadIconUI"));
    EXPECT_EQ(head.GetInterface(QStringLiteral("HeadIcon")), &head);
    // The interface name is compared with its case: "headicon" does not give the control itself.
    EXPECT_NE(head.GetInterface(QStringLiteral("headicon")), &head);
    EXPECT_EQ(head.GetDefaultImage(), QStringLiteral("Head\\100_1.png"));
    EXPECT_EQ(head.PenColorValue(), 0xFFFFFFFFu);
    EXPECT_EQ(head.PenWidth(), 2);
    EXPECT_FALSE(head.IsAutoPenColor());

    // All rows act on the same head in this order, so each row also states what the earlier ones
    // left behind. The second row leaves the pen at 0x00112233 and the later rows still expect it;
    // "True" with a capital leaves the automatic colour off, and only "true" turns it on. The
    // first row also shows that a space before the colour does no harm.
    const struct {
        const char* name;
        const char* value;
        std::uint32_t pen;
        bool autoPen;
        int width;
    } cases[] = {
        {"pencolor", " #FF112233", 0xFF112233u, false, 2},
        {"pencolor", "#112233", 0x00112233u, false, 2},  // alpha 0: an invisible outline
        {"autopencolor", "True", 0x00112233u, false, 2},
        {"autopencolor", "true", 0x00112233u, true, 2},
        {"penwidth", "5", 0x00112233u, true, 5},
    };
    for (const auto& c : cases) {
        head.SetAttribute(QString::fromLatin1(c.name), QString::fromLatin1(c.value));
        EXPECT_EQ(head.PenColorValue(), c.pen) << c.name << '=' << c.value;
        EXPECT_EQ(head.IsAutoPenColor(), c.autoPen) << c.name << '=' << c.value;
        EXPECT_EQ(head.PenWidth(), c.width) << c.name << '=' << c.value;
    }
    head.SetAttribute(QStringLiteral("defaultbkimage"), QStringLiteral("Head\\7.png"));
    EXPECT_EQ(head.GetDefaultImage(), QStringLiteral("Head\\7.png"));
}

TEST_F(HeadIcon, SkinFolderNumberIsTheDpiStepOfTheMainMonitor) {
    // The step is the DPI as a percentage of 96: 120 * 100 / 96 = 125 and 144 * 100 / 96 = 150.
    for (auto [dpi, step] : {std::pair{96, 100}, {120, 125}, {144, 150}, {192, 200}}) {
        dpi_ = dpi;
        // A new control for each DPI, so that no number kept from the turn before can answer.
        EXPECT_EQ(CHeadIconUI().SkinFolderNumber(), step) << dpi;
    }
}

TEST_F(HeadIcon, SetHeadImageLooksAsGivenThenInTheProgramsSkinFolderThenInTheSkin) {
    InitSkinAssets();
    bdtest::ScopedProgramFolder program;
    bdtest::TempDir elsewhere;
    const QString absolute = SavePicture(elsewhere, "user.png", Qt::red);
    // The 150 in this path has to match the SetSkinFolderNumber(150) below; with another number
    // face.png would not be found here.
    const QString inSkin = SavePicture(program.dir(), "Skin/150/face.png", Qt::red);
    const QString folder = QString::fromStdString(program.str());

    // The current folder belongs to the whole process, so it is put back further down. Only EXPECT
    // checks stand in between, so a failing one does not leave the test early and skip that.
    const QString previous = QDir::currentPath();
    QDir::setCurrent(QString::fromStdString(elsewhere.path().string()));
    SavePicture(elsewhere, "here.png", Qt::red);

    CHeadIconUI head;
    head.SetSkinFolderNumber(150);
    const struct {
        QString name;
        QString image;
    } cases[] = {
        {absolute, absolute},
        {QStringLiteral("here.png"), QStringLiteral("here.png")},
        {QStringLiteral("face.png"), inSkin},
        // A missing absolute name is looked for below the program folder.
        {QStringLiteral("/gone/none.png"), QStringLiteral("/gone/none.png")},
        {QStringLiteral("nowhere.png"), QStringLiteral("nowhere.png")},
    };
    // A name that is found nowhere is kept as it was given, which the last two rows rely on.
    for (const auto& c : cases) {
        head.SetHeadImage(c.name);
        EXPECT_EQ(head.GetBkImage(), c.image) << c.name.toStdString();
    }
    // The same name that stayed unresolved above now has a file below the program folder, and the
    // result is the folder followed by the whole name, leading slash included.
    SavePicture(program.dir(), "gone/none.png", Qt::red);
    head.SetHeadImage(QStringLiteral("/gone/none.png"));
    EXPECT_EQ(head.GetBkImage(), folder + QStringLiteral("/gone/none.png"));
    QDir::setCurrent(previous);

    // The built-in skin answers last: the login's default picture is no disk file.
    bd::skin::SkinResources::SetRoot(QString());
    // The folder number set on the head still counts: with 150 the name becomes
    // :/skin/150/DefaultHead.png.
    head.SetHeadImage(QStringLiteral("DefaultHead.png"));
    EXPECT_EQ(head.GetBkImage(), QStringLiteral(":/skin/150/DefaultHead.png"));
    EXPECT_FALSE(QImage(head.GetBkImage()).isNull());
}

TEST_F(HeadIcon, PaintsThePictureInsideTheEllipseWithItsOutline) {
    bdtest::TempDir dir;
    const QString red = SavePicture(dir, "red.png", Qt::red);
    CHeadIconUI* head = Show();
    ASSERT_NE(head, nullptr);
    // The ellipse fills the 80 by 80 square, so its radius is 40 both ways. The corner (2, 2) lies
    // 38 from the centre in each direction, and 2 * (38/40)^2 is about 1.8, more than 1 and so
    // outside. The rim point lies on the middle column, 1 pixel below the top edge and inside the
    // 4 pixel outline.
    const QPoint centre(40, 40), corner(2, 2), rim(40, 1);
    const QColor blue(0, 0, 255);

    // Without a picture: neither picture nor outline.
    head->SetHeadImage(QStringLiteral("nowhere.png"));
    EXPECT_EQ(PixelOf(window_.get(), centre), blue);
    // An outline drawn without a picture would show here in the default white.
    EXPECT_EQ(PixelOf(window_.get(), rim), blue);

    // All eight digits are given, because a colour of six digits has alpha 0 and its outline could
    // not be seen.
    head->SetAttribute(QStringLiteral("pencolor"), QStringLiteral("#FF00FF00"));
    head->SetHeadImage(red);
    EXPECT_EQ(PixelOf(window_.get(), centre), QColor(255, 0, 0));
    EXPECT_EQ(PixelOf(window_.get(), corner), blue) << "the corners stay outside the ellipse";
    EXPECT_EQ(PixelOf(window_.get(), rim), QColor(0, 255, 0));

    // The outline takes the colour beneath the control.
    head->SetAttribute(QStringLiteral("autopencolor"), QStringLiteral("true"));
    // The green set by pencolor gives way: the colour found beneath the control is the layout's
    // blue, with full alpha.
    EXPECT_EQ(head->GetPenColor(), 0xFF0000FFu);
    EXPECT_EQ(PixelOf(window_.get(), rim), blue);
    EXPECT_EQ(PixelOf(window_.get(), centre), QColor(255, 0, 0));

    // A picture file that goes away stops the painting at once.
    QFile::remove(red);
    // SetHeadImage is not called again, so a plain repaint has to notice that the file has gone; a
    // picture kept from the last paint would still show red.
    head->Invalidate();
    EXPECT_EQ(PixelOf(window_.get(), centre), blue);
}

}  // namespace
