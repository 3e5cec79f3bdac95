#include "tests/shell/page_window/frame_test_support.h"

#include <QApplication>

#include "common/app_messages.h"
#include "platform/skinui/buttons.h"
#include "shell/hint_box/error_hint_ui.h"

namespace frametest {

void RecordingDelegate::PostToMain(bd::app::UINT id, bd::app::WPARAM wParam,
                                   bd::app::LPARAM lParam) {
    const Post post{id, wParam, lParam};
    {
        std::lock_guard lock(mutex_);
        posts_.push_back(post);
    }
    if (onPost) {
        onPost(post);
    }
}

std::vector<Post> RecordingDelegate::Posts() const {
    std::lock_guard lock(mutex_);
    return posts_;
}

std::vector<bd::app::UINT> RecordingDelegate::Ids() const {
    std::vector<bd::app::UINT> ids;
    for (const Post& p : Posts()) {
        ids.push_back(p.id);
    }
    return ids;
}

void RecordingDelegate::Clear() {
    std::lock_guard lock(mutex_);
    posts_.clear();
}

BoxAnswerer::BoxAnswerer() : timer_(std::make_unique<QTimer>()) {
    timer_->setInterval(1);
    QObject::connect(timer_.get(), &QTimer::timeout, [this] { Poll(); });
    timer_->start();
}

BoxAnswerer::~BoxAnswerer() = default;

std::vector<QString> BoxAnswerer::Texts() const {
    std::vector<QString> texts;
    for (const Seen& s : boxes_) {
        texts.push_back(s.text);
    }
    return texts;
}

void BoxAnswerer::Poll() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = dynamic_cast<CErrorHintUI*>(widget);
        if (box == nullptr || !box->IsModalRunning() || box->IsDestroyed() ||
            box->IsFinishingClass() || box->property("answered").toBool()) {
            continue;
        }
        box->setProperty("answered", true);
        using bd::skin::CButtonUI;
        auto* text = box->FindControl(QStringLiteral("errorInfoContent"));
        auto* close = dynamic_cast<CButtonUI*>(box->FindControl(QStringLiteral("errorCloseBtn")));
        const bool error = close != nullptr;
        boxes_.push_back({text != nullptr ? text->GetText() : QString(), error, box->GetOwner()});
        if (error) {
            close->Activate();
            continue;
        }
        Answer answer = Answer::Agree;
        if (!answers_.empty()) {
            answer = answers_.front();
            answers_.pop_front();
        }
        const QString name =
            answer == Answer::Agree ? QStringLiteral("AgreeBtn") : QStringLiteral("RefuseBtn");
        if (auto* button = dynamic_cast<CButtonUI*>(box->FindControl(name))) {
            button->Activate();
        }
    }
}

void Drain() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

QString LayoutFor(int pageId) {
    if (pageId == static_cast<int>(WM_OPEN_TOOLBAR)) {
        return QStringLiteral("Kestrelroom.xml");
    }
    if (pageId == static_cast<int>(WM_OPEN_QR_LOGIN) ||
        pageId == static_cast<int>(WM_OPEN_CODE_LOGIN)) {
        return QStringLiteral("ContentFrameEx.xml");
    }
    return QStringLiteral("ContentFrame.xml");
}

std::unique_ptr<CFloatFrameWnd> MakeFrame(int pageId, const QString& layout,
                                          CFloatFrameWndDelegate* delegate,
                                          const std::function<void(CFloatFrameWnd&)>& setup) {
    auto window = std::make_unique<CFloatFrameWnd>();
    window->delegate = delegate;
    window->SetSkinFile(layout);
    window->SetPageId(pageId, false);
    if (setup) {
        setup(*window);
    }
    using namespace bd::skin;
    if (!window->Create(nullptr, QStringLiteral("page"), UI_WNDSTYLE_FRAME & ~WS_VISIBLE, 0)) {
        return nullptr;
    }
    window->GetPaintManager().LayoutNow();
    return window;
}

QPoint CentreOf(CFloatFrameWnd& window, const char* control) {
    window.GetPaintManager().LayoutNow();
    bd::skin::CControlUI* c = window.FindControl(QString::fromUtf8(control));
    if (c == nullptr) {
        return QPoint(-10000, -10000);
    }
    return window.mapToGlobal(c->GetPos().center());
}

}  // namespace frametest
