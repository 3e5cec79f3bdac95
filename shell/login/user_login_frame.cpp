// The login window itself: creation, messages, notifications, title strip and
// window behaviour. The sign-ins live in login_account_signin.cpp,
// login_connect_code.cpp and login_qr_area.cpp, the option controls in
// login_options.cpp.
#include "shell/login/user_login_frame.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QUrl>
#include <cstdlib>

#include "common/app_messages.h"
#include "common/process_objects.h"
#include "common/qr_code_image.h"
#include "common/service_settings.h"
#include "platform/skinui/buttons.h"
#include "platform/skinui/container.h"
#include "platform/skinui/dpi.h"
#include "platform/skinui/edit.h"
#include "platform/sys/program_folder.h"
#include "shell/hint_box/error_hint_ui.h"
#include "shell/hint_box/hint_box.h"
#include "shell/login/login_task_mailbox.h"
#include "skin/skin_assets.h"

using namespace bd::skin;
using bd::app::SC_MAXIMIZE;
using bd::app::SC_RESTORE;
using bd::app::SC_SIZE;
using bd::app::SIZE_RESTORED;
using bd::app::WM_CLOSE;
using bd::app::WM_DPICHANGED;
using bd::app::WM_KEYUP;
using bd::app::WM_NCLBUTTONDBLCLK;
using bd::app::WM_SIZE;
using bd::app::WM_SYSCOMMAND;

CUserLoginFrame::CUserLoginFrame()
    : dpi_(GetMainMonitorDPI()),
      configurationPath_(bd::sys::ProgramFolder() + "Configure.ini"),
      mailbox_(std::make_shared<LoginTaskMailbox>(GetHWND(), WM_LOGIN_TASKS)) {}

CUserLoginFrame::~CUserLoginFrame() = default;

QString CUserLoginFrame::GetWindowClassName() const {
    return QStringLiteral("LoginMainWnd");
}

QString CUserLoginFrame::GetSkinFile() {
    return skinFile_;
}

void CUserLoginFrame::SetSkinFile(const std::wstring& file) {
    skinFile_ = QString::fromStdWString(file);
}

void CUserLoginFrame::SetAutoLogin(bool autoLogin) {
    useStoredAccount_ = autoLogin;
    if (!autoLogin) {
        return;
    }
    auto* autoBox = dynamic_cast<COptionUI*>(FindControl(QStringLiteral("autoLoginCkBox")));
    auto* rememberBox = dynamic_cast<COptionUI*>(FindControl(QStringLiteral("remembPassWord")));
    if (autoBox != nullptr && rememberBox != nullptr) {
        autoBox->Selected(true);
        rememberBox->Selected(true);
    }
}

void CUserLoginFrame::ShowFrame(bool show, bool takeFocus) {
    shown_ = show;
    ShowWindow(show, takeFocus);
}

void CUserLoginFrame::SetAccount(std::wstring account, std::wstring password, std::wstring unitId) {
    account_ = std::move(account);
    password_ = std::move(password);
    unitId_ = std::move(unitId);
}

LRESULT CUserLoginFrame::OnCreate(UINT msg, WPARAM wParam, LPARAM lParam, bool& bHandled) {
    // The whole window is client area, placed at the origin until InitWindow
    // centres it.
    move(0, 0);
    InitSkinAssets();
    const LRESULT result = WindowImplBase::OnCreate(msg, wParam, lParam, bHandled);
    if (result == -1) {
        QMessageBox::critical(nullptr, QStringLiteral("Duilib"),
                              QStringLiteral("加载资源文件失败"));
        std::exit(1);
    }
    return result;
}

void CUserLoginFrame::InitWindow() {
    closedBySignIn_ = false;

    const QRect screen = PrimaryScreenRect();
    const QSize size = m_pm.GetInitSize().isEmpty() ? this->size() : m_pm.GetInitSize();
    move(screen.left() + (screen.width() - size.width()) / 2,
         screen.top() + (screen.height() - size.height()) / 2);

    CourseContext.With([](CourseContextRecord& context) { context.courseBeginUrl.clear(); });

    LookUpControls();
    for (CEditUI* box : codeBoxes_) {
        if (box != nullptr) {
            box->SetTextPadding(QMargins(dpi_ / 96 * 18, 0, 0, 0));
        }
    }

    if (shareScreenCodeUI_ == nullptr || numCodeWait_ == nullptr) {
        return;
    }
    for (const char* name : {"userName", "userPsw"}) {
        if (auto* edit = dynamic_cast<CEditUI*>(FindControl(QString::fromLatin1(name)))) {
            edit->SetWantReturn(false);
        }
    }
    // The teacher types the code at once: the first box takes the keys.
    if (codeBoxes_[0] != nullptr) {
        codeBoxes_[0]->SetFocus();
    } else if (CControlUI* row = FindControl(QStringLiteral("NumCodeUI"))) {
        row->SetFocus();
    }

    AddTitleStrip();
    m_pm.SetDPI(dpi_);
    SetInputMethod(false);
}

void CUserLoginFrame::LookUpControls() {
    static const char* const kBoxes[] = {"firstNum", "secondNum", "thirdNum", "forthNum"};
    for (int i = 0; i < 4; ++i) {
        codeBoxes_[i] = dynamic_cast<CEditUI*>(FindControl(QString::fromLatin1(kBoxes[i])));
    }
    shareScreenCodeUI_ = FindControl(QStringLiteral("ShareScreenCodeUI"));
    numCodeWait_ = FindControl(QStringLiteral("NumCodeWait"));
}

void CUserLoginFrame::AddTitleStrip() {
    auto* root = dynamic_cast<CContainerUI*>(FindControl(QStringLiteral("testName")));
    if (root == nullptr) {
        return;
    }
    auto spacer = [](int width, int height) {
        auto* c = new CControlUI;
        if (width > 0) {
            c->SetFixedWidth(width);
        }
        if (height > 0) {
            c->SetFixedHeight(height);
        }
        return c;
    };
    auto button = [](const char* name, const char* image) {
        auto* b = new CButtonUI;
        b->SetName(QString::fromLatin1(name));
        b->SetFixedWidth(14);
        b->SetFixedHeight(14);
        b->SetNormalImage(QString::fromLatin1(image));
        b->setCursor(Qt::PointingHandCursor);
        return b;
    };

    auto* strip = new CHorizontalLayoutUI;
    strip->SetFloat(true);
    strip->SetFloatPos(QRect(0, 0, GetClientRect().width() * 96 / m_pm.GetDPI(), 90));
    strip->SetFixedHeight(90);
    strip->Add(spacer(24, 0));
    strip->Add(spacer(0, 0));
    auto* logo = new CLabelUI;
    logo->SetFixedWidth(90);
    logo->SetBkImage(QStringLiteral("Logo.png"));
    strip->Add(logo);
    auto* right = new CVerticalLayoutUI;
    right->Add(spacer(0, 60));
    auto* row = new CHorizontalLayoutUI;
    row->SetFixedHeight(14);
    row->Add(spacer(0, 0));
    row->Add(button("minbtn", "LoginMixBtnNor.png"));
    row->Add(spacer(20, 0));
    row->Add(button("CloseBtn", "LoginCloseBtnNor.png"));
    row->Add(spacer(0, 0));
    right->Add(row);
    strip->Add(right);
    strip->Add(spacer(24, 0));
    root->Add(strip);
}

void CUserLoginFrame::SetInputMethod(bool on) {
    inputMethodOn_ = on;
    for (QLineEdit* line : findChildren<QLineEdit*>()) {
        const bool wants = !line->isReadOnly() && line->echoMode() == QLineEdit::Normal;
        line->setAttribute(Qt::WA_InputMethodEnabled, on && wants);
    }
}

LRESULT CUserLoginFrame::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_NCLBUTTONDBLCLK:
            return 0;
        case WM_SYSCOMMAND:
            HandleSysCommand(wParam, lParam);
            return 0;
        case WM_RESTORE_WINDOW:
            SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
            break;
        case WM_MAXIMIZE_WINDOW:
            SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
            break;
        default:
            break;
    }
    return WindowImplBase::HandleMessage(msg, wParam, lParam);
}

void CUserLoginFrame::HandleSysCommand(WPARAM wParam, LPARAM lParam) {
    if ((wParam & 0xFFF0) == SC_SIZE) {
        return;
    }
    const bool wasZoomed = IsZoomed();
    DefWindowProc(WM_SYSCOMMAND, wParam, lParam);
    if (IsDestroyed()) {
        return;
    }
    if (wasZoomed && !IsZoomed()) {
        PostMessage(WM_SIZE, SIZE_RESTORED, 0);
    }
}

LRESULT CUserLoginFrame::HandleCustomMessage(UINT msg, WPARAM wParam, LPARAM lParam,
                                             bool& bHandled) {
    bHandled = false;
    switch (msg) {
        case WM_DPICHANGED:
            OnDpiChanged(msg, wParam, lParam, bHandled);
            break;
        case WM_KEYUP:
            OnCodeKeyUp(static_cast<unsigned>(wParam));
            break;
        case WM_RESET_CODE_ENTRY:
            ResetCodeEntry();
            break;
        case WM_QR_IMAGE_READY:
            if (lParam != 0) {
                // The worker allocated the record; it is ours now.
                std::unique_ptr<QRCodeBitmap> bitmap(reinterpret_cast<QRCodeBitmap*>(lParam));
                ShowQRImage(*bitmap);
            }
            break;
        case WM_QR_FAILED:
            ShowQRFailure();
            break;
        case WM_QR_RELOAD:
            SetQRView(static_cast<int>(lParam));
            break;
        case WM_QR_LOGIN:
            StartQRLogin();
            break;
        case WM_LOGIN_TASKS:
            RunTasks();
            break;
        default:
            break;
    }
    return 0;
}

LRESULT CUserLoginFrame::OnDpiChanged(UINT msg, WPARAM wParam, LPARAM lParam, bool& bHandled) {
    return WindowImplBase::OnDpiChanged(msg, wParam, lParam, bHandled);
}

bool CUserLoginFrame::event(QEvent* e) {
    if (IsDestroyed()) {
        if (bd::app::MessageEvent* message = bd::app::AsMessage(e)) {
            if (message->id == WM_QR_IMAGE_READY && message->lParam != 0) {
                delete reinterpret_cast<QRCodeBitmap*>(message->lParam);
                message->lParam = 0;
            }
        }
    }
    return WindowImplBase::event(e);
}

void CUserLoginFrame::RunTasks() {
    for (auto& task : mailbox_->TakeAll()) {
        if (IsDestroyed()) {
            return;
        }
        task(*this);
    }
}

int CUserLoginFrame::OnNcHitTest(const QPoint& screenPoint) {
    return WindowImplBase::OnNcHitTest(screenPoint);
}

void CUserLoginFrame::OnFinalMessage() {
    if (delegate_ != nullptr) {
        delegate_->StopQRCodeListen();
        if (closedBySignIn_) {
            delegate_->PostToMain(WM_WINDOW_CLOSED, 0, kPageId);
        } else {
            delegate_->PostToMain(WM_CLOSE, 0, 0);
        }
    }
    WindowImplBase::OnFinalMessage();
}

void CUserLoginFrame::Notify(TNotifyUI& msg) {
    CControlUI* sender = msg.pSender;
    const QString name = sender != nullptr ? sender->GetName() : QString();
    if (msg.sType == kNotifyReturn) {
        if (name == u"userName") {
            if (CControlUI* psw = FindControl(QStringLiteral("userPsw"))) {
                psw->SetFocus();
            }
        } else if (name == u"userPsw") {
            if (CControlUI* button = FindControl(QStringLiteral("userLogin"))) {
                button->SetFocus();
            }
            StartAccountLogin();
        }
    } else if (msg.sType == kNotifyTextChanged) {
        OnTabInEdit(msg);
    } else if (msg.sType == kNotifyItemSelect) {
        OnUnitSelected(msg);
        if (sender == nullptr) {
            return;
        }
    } else if (msg.sType == kNotifyClick) {
        if (!OnClickControl(name)) {
            return;
        }
    }
    WindowImplBase::Notify(msg);
}

// False when the notification ends here.
bool CUserLoginFrame::OnClickControl(const QString& name) {
    if (name == u"CloseBtn") {
        if (delegate_ != nullptr) {
            delegate_->PostToMain(WM_CLOSE, 0, 0);
        }
    } else if (name == u"userLogin") {
        useStoredAccount_ = false;
        StartAccountLogin();
    } else if (name == u"RegisterBtn") {
        OpenInExplorer(QrLoginPage("/register3"));
    } else if (name == u"UserForgetPwd") {
        OpenInExplorer(QrLoginPage("/pwd/getpwd"));
    } else if (name == u"BackToLoginUIBtn") {
        SetInputMethod(true);
        if (shareScreenCodeUI_ != nullptr) {
            shareScreenCodeUI_->SetVisible(false);
        }
        if (CControlUI* account = FindControl(QStringLiteral("StartLoginUI"))) {
            account->SetVisible(true);
        }
        if (FindControl(QStringLiteral("QRCodeLayout")) != nullptr) {
            SetQRView(0);
        }
    } else if (name == u"backBtn") {
        if (delegate_ != nullptr) {
            delegate_->StopQRCodeListen();
        }
        SetInputMethod(false);
        if (shareScreenCodeUI_ != nullptr) {
            shareScreenCodeUI_->SetVisible(true);
        }
        if (CControlUI* account = FindControl(QStringLiteral("StartLoginUI"))) {
            account->SetVisible(false);
        }
        if (codeBoxes_[0] != nullptr) {
            codeBoxes_[0]->SetFocus();
        }
    } else if (name == u"QRCodeBackLoadBtn" || name == u"QRCodeReloadBtn") {
        SetQRView(0);
    } else {
        return OnOptionClick(name);
    }
    return true;
}

std::string CUserLoginFrame::QrLoginPage(const char* path) {
    // The pages are plain http whatever scheme the sign-in requests use.
    std::string base = CurrentServiceSettings()->qrLoginServer;
    const auto scheme = base.find("://");
    if (scheme != std::string::npos) {
        base = base.substr(scheme + 3);
    }
    return "http://" + base + path;
}

void CUserLoginFrame::OpenInExplorer(const std::string& url) {
    // The system's web browser; a failure to start it is not the teacher's concern.
    QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
}

void CUserLoginFrame::ShowLoginHint(const QString& text) {
    QPointer<CUserLoginFrame> self(this);
    CHintBox box;
    box.Show(this, QStringLiteral("ErrorUI.xml"), text, 0, 0, false, 0);
    if (!self || IsDestroyed()) {
        return;
    }
    // The box leaves its owner on top; the login window is an ordinary window
    // with its taskbar entry, and takes the keyboard back for the control
    // that had it.
    SetTopmost(false);
    ShowWindow(true, true);
}
