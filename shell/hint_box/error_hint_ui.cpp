#include "shell/hint_box/error_hint_ui.h"

#include <exception>

#include "common/process_objects.h"
#include "platform/skinui/buttons.h"
#include "platform/skinui/dpi.h"
#include "platform/sys/debug_output.h"

using namespace bd::skin;
using bd::app::WM_CLOSE;
using bd::app::WM_DPICHANGED;
using bd::app::WM_SYSCOMMAND;
using bd::app::WM_SYSKEYDOWN;

CErrorHintUI::CErrorHintUI(ClassEndRequest classEnd) : classEnd_(std::move(classEnd)) {}

CErrorHintUI::~CErrorHintUI() {
    if (worker_.joinable()) {
        worker_.join();
    }
}

QString CErrorHintUI::GetWindowClassName() const {
    return QStringLiteral("ErrorClass");
}
QString CErrorHintUI::GetSkinFile() {
    return skinFile_;
}
QString CErrorHintUI::GetSkinFolder() {
    return QStringLiteral("Skin");
}

void CErrorHintUI::SetParams(int hintKind, int sendHintMode, int answerMode,
                             bool finishClassOnAgree, const QString& text) {
    hintKind_ = hintKind;
    sendHintMode_ = sendHintMode;
    answerMode_ = answerMode;
    finishClassOnAgree_ = finishClassOnAgree;
    text_ = text;
}

int CErrorHintUI::GetResult(CHintBox& box) {
    if (auto* check =
            dynamic_cast<COptionUI*>(m_pm.FindControl(QStringLiteral("FinishedClassCK")))) {
        box.finishSelected = check->IsSelected() ? 1 : 0;
    }
    return answer_;
}

LRESULT CErrorHintUI::OnCreate(UINT msg, WPARAM wParam, LPARAM lParam, bool& bHandled) {
    // Topmost over the whole primary screen; the panel sits in its middle.
    SetTopmost(true);
    setGeometry(PrimaryScreenRect());
    return WindowImplBase::OnCreate(msg, wParam, lParam, bHandled);
}

void CErrorHintUI::InitWindow() {
    m_pm.SetDPI(GetMainMonitorDPI());
    CControlUI* content = m_pm.FindControl(QStringLiteral("errorInfoContent"));
    if (content == nullptr) {
        return;
    }
    content->SetText(text_);
    setGeometry(PrimaryScreenRect());

    if (sendHintMode_ == 1) {
        if (CControlUI* layout = m_pm.FindControl(QStringLiteral("WarningLayout"))) {
            layout->SetBkImage(QStringLiteral("SendHintBkImg.png"));
        }
        content->SetFont(0);
        if (CControlUI* area = m_pm.FindControl(QStringLiteral("BtnAreaInfo"))) {
            area->SetVisible(false);
        }
        if (CControlUI* ok = m_pm.FindControl(QStringLiteral("SendOkBtn"))) {
            ok->SetVisible(true);
            ok->SetFocus();
        }
        if (CControlUI* check = m_pm.FindControl(QStringLiteral("FinishedClassCK"))) {
            check->SetVisible(false);
        }
    }

    auto* agree = dynamic_cast<CButtonUI*>(m_pm.FindControl(QStringLiteral("AgreeBtn")));
    auto* refuse = dynamic_cast<CButtonUI*>(m_pm.FindControl(QStringLiteral("RefuseBtn")));
    if (agree == nullptr || refuse == nullptr) {
        return;
    }
    agree->SetVisible(false);
    refuse->SetVisible(false);
    auto showPair = [&](const char* agreeNor, const char* agreeHot, const char* refuseNor,
                        const char* refuseHot) {
        agree->SetVisible(true);
        refuse->SetVisible(true);
        agree->SetNormalImage(QLatin1String(agreeNor));
        agree->SetHotImage(QLatin1String(agreeHot));
        refuse->SetNormalImage(QLatin1String(refuseNor));
        refuse->SetHotImage(QLatin1String(refuseHot));
    };
    auto single = [&](bool answering, const char* answeringImage) -> bool {
        auto* button = dynamic_cast<CButtonUI*>(m_pm.FindControl(
            answering ? QStringLiteral("AnsweringBtn") : QStringLiteral("onlyOneBtn")));
        if (button == nullptr) {
            return false;
        }
        button->SetVisible(true);
        if (answering) {
            button->SetNormalImage(QLatin1String(answeringImage));
            button->SetHotImage(QLatin1String(answeringImage));
        } else {
            button->SetNormalImage(QStringLiteral("OkBtnNor.png"));
            button->SetHotImage(QStringLiteral("OkBtnHot.png"));
        }
        return true;
    };
    switch (hintKind_) {
        case 1:
            showPair("AgreeNor.png", "AgreeHot.png", "RefuseNor.png", "RefuseHot.png");
            break;
        case 2:
            showPair("OkBtnNor.png", "OkBtnHot.png", "CancelBtnNor.png", "CancelBtnHot.png");
            break;
        case 3:
            if (!single(answerMode_ == 1, "FastAnsweringBtn.png")) {
                return;
            }
            PlaceCloseButton();
            break;
        case 4:
            if (!single(answerMode_ == 2, "SignBtn.png")) {
                return;
            }
            content->SetTextColor(0xFFFF0000u);
            PlaceCloseButton();
            break;
        case 5:
            showPair("AgreeNor.png", "AgreeHot.png", "CancelBtnNor.png", "CancelBtnHot.png");
            PlaceCloseButton();
            break;
        default:
            break;
    }
    if (CControlUI* check = m_pm.FindControl(QStringLiteral("FinishedClassCK"))) {
        check->SetVisible(false);
    }
}

void CErrorHintUI::PlaceCloseButton() {
    CControlUI* close = m_pm.FindControl(QStringLiteral("errorCloseBtn"));
    if (close == nullptr) {
        return;
    }
    const QRect screen = PrimaryScreenRect();
    const int x = (screen.width() + 495) / 2;
    const int y = (screen.height() - 412) / 2;
    close->SetPos(QRect(x, y, 50, 50));
    close->SetVisible(true);
}

void CErrorHintUI::OnClick(TNotifyUI& msg) {
    if (msg.pSender == nullptr || finishing_) {
        return;
    }
    const QString name = msg.pSender->GetName();
    if (name == u"AgreeBtn") {
        if (hintKind_ == 1) {
            answer_ = 1;
            CloseByItself();
        } else if (hintKind_ == 2) {
            answer_ = 3;
            if (finishClassOnAgree_) {
                StartClassEnd();
            } else {
                CloseByItself();
            }
        } else {
            CloseByItself();
        }
    } else if (name == u"RefuseBtn") {
        if (hintKind_ == 1) {
            answer_ = 2;
        } else if (hintKind_ >= 2 && hintKind_ <= 5) {
            answer_ = 4;
        }
        CloseByItself();
    } else if (name == u"onlyOneBtn" || name == u"SendOkBtn") {
        answer_ = 3;
        CloseByItself();
    } else if (name == u"errorCloseBtn") {
        answer_ = 4;
        CloseByItself();
    } else if (name == u"AnsweringBtn") {
        if (answerMode_ == 1 || answerMode_ == 2) {
            answer_ = 3;
        }
        CloseByItself();
    }
}

void CErrorHintUI::StartClassEnd() {
    if (CControlUI* agree = m_pm.FindControl(QStringLiteral("AgreeBtn"))) {
        agree->SetVisible(false);
    }
    if (auto* refuse = dynamic_cast<CButtonUI*>(m_pm.FindControl(QStringLiteral("RefuseBtn")))) {
        refuse->SetEnabled(false);
        refuse->SetNormalImage(QString());
    }
    if (CControlUI* check = m_pm.FindControl(QStringLiteral("FinishedClassCK"))) {
        check->SetEnabled(false);
    }
    if (auto* ok = dynamic_cast<CButtonUI*>(m_pm.FindControl(QStringLiteral("SendOkBtn")))) {
        ok->SetVisible(true);
        ok->SetFocus();
        ok->SetNormalImage(QString());
        ok->SetEnabled(false);
        ok->SetText(QStringLiteral("正在关闭,请稍候"));
    }
    finishing_ = true;
    const bd::app::Handle box = GetHWND();
    ClassEndRequest request = classEnd_;
    worker_ = std::thread([box, request] {
        bd::sys::DebugOutput("finishClass start...\r\n");
        const CourseContextRecord context = CourseContext.Copy();
        if (request) {
            try {
                request(context.ctid, context.courseid, context.classid, context.thirdScreenMode);
            } catch (const std::exception& e) {
                bd::sys::DebugPrintf("finishClass() | %s\r\n", e.what());
            }
        } else {
            bd::sys::DebugOutput("finishClass() | no class-end request set\r\n");
        }
        bd::sys::DebugOutput("finishClass end...\r\n");
        // By handle: a box that has gone drops the message.
        bd::app::PostMessage(box, WM_HINT_CLASS_END_DONE, 0, 0);
    });
}

void CErrorHintUI::CloseByItself() {
    ownClose_ = true;
    Close(1);
}

void CErrorHintUI::RequestClose() {
    if (finishing_) {
        return;  // the end of the class end closes the box
    }
    CloseByItself();
}

void CErrorHintUI::Refuse() {
    if (finishing_) {
        return;
    }
    answer_ = RefusalAnswer(hintKind_);
    CloseByItself();
}

LRESULT CErrorHintUI::HandleCustomMessage(UINT msg, WPARAM wParam, LPARAM lParam, bool& bHandled) {
    bHandled = false;
    if (msg == WM_DPICHANGED) {
        OnDpiChanged(msg, wParam, lParam, bHandled);
    } else if (msg == WM_SYSKEYDOWN && wParam == bd::app::VK_F4) {
        // Alt+F4 and every close asked from outside: no answer may close the box.
        bHandled = true;
    } else if (msg == WM_SYSCOMMAND && (wParam & 0xFFF0) == bd::app::SC_CLOSE) {
        bHandled = true;
    } else if (msg == WM_CLOSE && (!ownClose_ || finishing_)) {
        // A close the box did not ask for would leave the answer unset, which
        // callers take for agreement; while the class end runs only its end
        // closes the box.
        bHandled = true;
    } else if (msg == WM_HINT_CLASS_END_DONE) {
        bHandled = true;
        if (worker_.joinable()) {
            worker_.join();
        }
        finishing_ = false;
        CloseByItself();
    }
    return 0;
}
