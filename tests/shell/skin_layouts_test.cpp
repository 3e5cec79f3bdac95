// The program's built-in skin: every layout builds at every DPI step, every
// image a layout or the code names is drawn for every step, and the hint box
// layouts declare the controls the box works with.
#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

#include "platform/skinui/dpi.h"
#include "platform/skinui/skin_resources.h"
#include "platform/skinui/window_impl_base.h"
#include "shell/controls/anim_layout.h"
#include "shell/controls/head_icon_ui.h"
#include "skin/skin_assets.h"

using bd::skin::SkinResources;

namespace {

// Builds whichever layout it is given. CreateControl makes the shell's own controls for the tags
// AnimLayout and HeadIcon and returns null for other tags. A layout that uses a further custom tag
// needs a case here.
class LayoutWindow : public bd::skin::WindowImplBase {
public:
    explicit LayoutWindow(QString file) : file_(std::move(file)) {}
    QString GetSkinFile() override { return file_; }
    bd::skin::CControlUI* CreateControl(const QString& tag) override {
        if (tag == u"AnimLayout") {
            return new AnimLayout;
        }
        if (tag == u"HeadIcon") {
            return new CHeadIconUI;
        }
        return nullptr;
    }

private:
    QString file_;
};

// Lists the layouts from the resource folder, so a newly added one is tested without being named
// here. InitSkinAssets comes first so that each test can run on its own. It must bear repeated
// calls, since one test asks for the list at every DPI.
QStringList Layouts() {
    InitSkinAssets();
    return QDir(QStringLiteral(":/skin")).entryList({QStringLiteral("*.xml")}, QDir::Files);
}

// The image file names a layout's attributes give, bare or as file='...'.
QSet<QString> ImagesOf(const QString& layout) {
    static const QStringList kImageAttributes = {
        QStringLiteral("bkimage"),       QStringLiteral("normalimage"),
        QStringLiteral("hotimage"),      QStringLiteral("pushedimage"),
        QStringLiteral("selectedimage"), QStringLiteral("focusedimage"),
        QStringLiteral("disabledimage"), QStringLiteral("selectedhotimage"),
        QStringLiteral("foreimage"),     QStringLiteral("defaultbkimage")};
    // Takes the name out of a longer value: file='Ok.png' dest='0,0,8,8' gives Ok.png. A value
    // without a quoted file part is taken whole as the name.
    static const QRegularExpression quoted(QStringLiteral("file='([^']*)'"));
    QSet<QString> names;
    QXmlStreamReader xml(*SkinResources::ReadLayout(layout));
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        for (const QXmlStreamAttribute& a : xml.attributes()) {
            if (!kImageAttributes.contains(a.name().toString()) || a.value().isEmpty()) {
                continue;
            }
            const QString value = a.value().toString();
            const auto match = quoted.match(value);
            // Being a set, it keeps an image once however many attributes name it.
            names.insert(match.hasMatch() ? match.captured(1) : value);
        }
    }
    // atEnd() is also true after a parse error, so the loop stops quietly on malformed XML. This
    // check makes that fail the test instead of just shortening the list.
    EXPECT_FALSE(xml.hasError()) << layout.toStdString();
    return names;
}

TEST(SkinLayouts, TheSkinHoldsTheHintBoxLayoutsAndTheSample) {
    const QStringList layouts = Layouts();
    for (const char* name : {"ErrorUI.xml", "WarningUI.xml", "ControlsDemo.xml"}) {
        EXPECT_TRUE(layouts.contains(QLatin1String(name))) << name;
    }
}

TEST(SkinLayouts, EveryLayoutBuildsAtEveryDpiStep) {
    // A fixed screen keeps the result independent of the display the test runs on.
    bd::skin::SetScreenProvider([] { return QRect(0, 0, 1920, 1200); });
    // These are 100, 125, 150, 175 and 200 % of 96 DPI.
    for (int dpi : {96, 120, 144, 168, 192}) {
        bd::skin::SetDpiProvider([dpi] { return dpi; });
        for (const QString& layout : Layouts()) {
            // Adds the layout and DPI to any failure below, as the same checks run for many pairs.
            SCOPED_TRACE(layout.toStdString() + " at " + std::to_string(dpi));
            LayoutWindow window(layout);
            ASSERT_TRUE(window.Create(nullptr, layout, 0, 0))
                << window.LastBuildError().toStdString();
            ASSERT_NE(window.GetPaintManager().GetRoot(), nullptr);
            window.GetPaintManager().SetDPI(dpi);
            const QSize size = window.GetPaintManager().GetInitSize();
            EXPECT_GT(size.width(), 0);
        }
    }
    // The providers outlive the test, so they are cleared to keep later tests from running with
    // this screen and DPI.
    bd::skin::SetDpiProvider({});
    bd::skin::SetScreenProvider({});
}

TEST(SkinLayouts, EveryImageNamedIsDrawnForEveryStep) {
    QSet<QString> names;
    for (const QString& layout : Layouts()) {
        names += ImagesOf(layout);
    }
    // Named by the hint box's code and the head picture rather than by a layout.
    for (const char* name :
         {"OkBtnNor.png", "OkBtnHot.png", "CancelBtnNor.png", "CancelBtnHot.png", "AgreeNor.png",
          "AgreeHot.png", "RefuseNor.png", "RefuseHot.png", "SendHintBkImg.png",
          "FastAnsweringBtn.png", "SignBtn.png", "DefaultHead.png", "Head\\100_1.png"}) {
        // These names are added by hand, so an image newly named in code has to be added to the
        // list above to be checked.
        names.insert(QString::fromLatin1(name));
    }
    // Guards against a scan that finds next to nothing and so passes. The list above gives 13
    // names, so at least 8 more have to come from the layouts.
    EXPECT_GT(names.size(), 20);
    for (const QString& raw : names) {
        // The raw names may hold a backslash, as the head picture's does. Both the suffix test and
        // the lookups use the normalised form.
        const QString name = bd::skin::NormaliseSkinName(raw);
        const bool animation = name.endsWith(u".gif");
        // Steps are percentages here, not DPI values: 100 is the step at which animations are
        // expected.
        for (int step : bd::skin::kDpiSteps) {
            auto found = SkinResources::FindImage(name, step);
            // An assertion that ends the test, because `found` is dereferenced next.
            ASSERT_TRUE(found.has_value()) << name.toStdString() << " at " << step;
            // Pictures are drawn per step; animations exist once.
            EXPECT_EQ(found->step, animation ? 100 : step) << name.toStdString();
            EXPECT_FALSE(SkinResources::LoadImage(name, step).isNull()) << name.toStdString();
        }
    }
    // A picture drawn for 200 % is twice the size of the one for 100 %.
    EXPECT_EQ(SkinResources::LoadImage(QStringLiteral("Warning.png"), 200).size(),
              SkinResources::LoadImage(QStringLiteral("Warning.png"), 100).size() * 2);
}

// Looks up each control by name and compares its class, so renaming a control or changing its type
// in the XML fails here.
TEST(SkinLayouts, HintBoxLayoutsDeclareTheBoxsControls) {
    bd::skin::SetDpiProvider([] { return 96; });
    const struct {
        const char* layout;
        std::vector<std::pair<const char*, const char*>> controls;  // name, class
    } cases[] = {
        {"ErrorUI.xml", {{"errorInfoContent", "LabelUI"}, {"errorCloseBtn", "ButtonUI"}}},
        {"WarningUI.xml",
         {{"WarningLayout", "VerticalLayoutUI"},
          {"errorInfoContent", "LabelUI"},
          {"FinishedClassCK", "CheckBoxUI"},
          {"BtnAreaInfo", "HorizontalLayoutUI"},
          {"AgreeBtn", "ButtonUI"},
          {"RefuseBtn", "ButtonUI"},
          {"SendOkBtn", "ButtonUI"}}},
    };
    for (const auto& c : cases) {
        LayoutWindow window(QString::fromLatin1(c.layout));
        ASSERT_TRUE(window.Create(nullptr, QStringLiteral("box"), 0, 0)) << c.layout;
        for (auto [name, cls] : c.controls) {
            bd::skin::CControlUI* control = window.FindControl(QString::fromLatin1(name));
            // Must end the test on null, since the next line calls GetClass on the control.
            ASSERT_NE(control, nullptr) << c.layout << ' ' << name;
            EXPECT_EQ(control->GetClass(), QLatin1String(cls)) << name;
        }
        // With the DPI fixed at 96 the size is expected unscaled, and it is the same for both
        // layouts.
        EXPECT_EQ(window.GetPaintManager().GetInitSize(), QSize(600, 600));
    }
    bd::skin::SetDpiProvider({});
}

}  // namespace
