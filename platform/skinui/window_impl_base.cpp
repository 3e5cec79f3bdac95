/*
 * Runs a frameless Qt widget as a window driven by WM_ messages. Qt's key, size, activation and
 * close events become messages, which HandleMessage offers to HandleCustomMessage first and to
 * DefWindowProc if that leaves them. Create sends WM_CREATE, which builds the controls from the
 * skin file; ShowWindow then prepares the native window before showing it. Mouse and key events
 * come both from the window's own handlers and through its event filter on the controls.
 * DestroyWindow ends the life of the window once, and after it, late messages are dropped.
 */
#include "platform/skinui/window_impl_base.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include "platform/app/virtual_keys.h"
#include "platform/skinui/control.h"
#include "platform/skinui/dialog_builder.h"
#include "platform/skinui/dpi.h"
#include "platform/skinui/x11_window.h"
#include "platform/sys/debug_output.h"

namespace bd::skin {

using namespace bd::app;

WindowImplBase::WindowImplBase() : timers_(this), shape_(*this), endpoint_(this) {
    // The program ends through its own close path, never because a skin
    // window was the last one shown.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    m_pm.Init(this);
    // There is no native window yet, so the main monitor's DPI is used until screenChanged reports
    // a screen with another.
    m_pm.SetDPI(GetMainMonitorDPI());
    shape_.onKeepsOpaqueOnly = [this](bool on) { m_pm.SetShowsFaintPixels(!on); };
}

WindowImplBase::~WindowImplBase() {
    // A window deleted without DestroyWindow still ends its modal loop here, with code 0.
    modal_.End(0);
}

QString WindowImplBase::GetWindowClassName() const {
    return QStringLiteral("SkinWindow");
}
QString WindowImplBase::GetSkinFile() {
    return QString();
}
QString WindowImplBase::GetSkinFolder() {
    return QStringLiteral("Skin");
}
void WindowImplBase::InitWindow() {}
void WindowImplBase::OnFinalMessage() {}
CControlUI* WindowImplBase::CreateControl(const QString&) {
    return nullptr;
}

LRESULT WindowImplBase::MessageHandler(UINT, WPARAM, LPARAM, bool&) {
    return 0;
}

// The default takes nothing, so DefWindowProc sees each message. An override that sets bHandled
// keeps the message from it.
LRESULT WindowImplBase::HandleCustomMessage(UINT, WPARAM, LPARAM, bool& bHandled) {
    bHandled = false;
    return 0;
}

// Succeeds once per window. False means that it was created before, or that WM_CREATE answered -1
// because the skin could not be built.
bool WindowImplBase::Create(QWidget* owner, const QString& title, std::uint32_t style,
                            std::uint32_t exStyle, const QRect& rc) {
    if (created_) {
        return false;
    }
    owner_ = owner;
    setWindowTitle(title);
    Qt::WindowFlags flags = Qt::FramelessWindowHint;
    flags |= (exStyle & WS_EX_TOOLWINDOW) ? Qt::Tool : Qt::Window;
    if (exStyle & WS_EX_TOPMOST) {
        flags |= Qt::WindowStaysOnTopHint;
    }
    setWindowFlags(flags);
    maximizable_ = (style & WS_MAXIMIZEBOX) != 0;
    appWindow_ = (exStyle & WS_EX_APPWINDOW) != 0;
    // A rectangle without a size only places the window: (100,50) with size 0 moves it there and
    // leaves the size alone. An empty one at (0,0) changes nothing.
    if (!rc.isEmpty()) {
        setGeometry(rc);
    } else if (!rc.topLeft().isNull()) {
        move(rc.topLeft());
    }
    // Set before WM_CREATE, because InitWindow runs inside it and may call ShowWindow, which does
    // nothing until this is true.
    created_ = true;
    if (SendMessage(WM_CREATE, 0, 0) == -1) {
        created_ = false;
        destroyed_ = true;
        return false;
    }
    if (style & WS_VISIBLE) {
        ShowWindow(true, true);
    }
    return true;
}

LRESULT WindowImplBase::OnCreate(UINT, WPARAM, LPARAM, bool& bHandled) {
    bHandled = true;
    m_pm.AddPreMessageFilter(this);
    CDialogBuilder builder;
    CControlUI* root = builder.Create(GetSkinFile(), this, &m_pm);
    if (root == nullptr) {
        buildError_ = builder.LastError();
        bd::sys::DebugPrintf("WindowImplBase::OnCreate() | %s\r\n",
                             buildError_.toUtf8().constData());
        return -1;
    }
    // Attached before InitWindow, so that an override can already find its controls by name.
    AttachRoot(root);
    InitWindow();
    return 0;
}

// Applies what the layout said about the window. The translucent attribute has to be set before
// the native window exists, which is why this belongs to creation and not to showing.
void WindowImplBase::AttachRoot(CControlUI* root) {
    if (m_pm.IsTransparent()) {
        setAttribute(Qt::WA_TranslucentBackground);
        shape_.SetEnabled(true);
    }
    // A size with either side 0 counts as empty, so a minimum of (300,0) sets no limit at all.
    if (!m_pm.GetMinInfo().isEmpty()) {
        setMinimumSize(m_pm.GetMinInfo());
    }
    if (!m_pm.GetMaxInfo().isEmpty()) {
        setMaximumSize(m_pm.GetMaxInfo());
    }
    m_pm.AttachDialog(root);
    m_pm.AddNotifier(this);
}

// Runs before each show that goes through ShowWindow. Title and owner are set again each time, the
// screen signals are connected only once.
void WindowImplBase::PrepareNativeWindow() {
    if (!testAttribute(Qt::WA_WState_Created)) {
        create();
    }
    QWindow* handle = windowHandle();
    if (handle == nullptr) {
        return;
    }
    if (windowTitle().isEmpty()) {
        x11::ClearTitle(internalWinId());
    }
    // TransientOwner() must come first: its winId() call gives the owner a native window, without
    // which windowHandle() could be null.
    if (TransientOwner() != 0) {
        handle->setTransientParent(owner_->window()->windowHandle());
    }
    // A second connection would report each change of screen twice.
    if (!screenHooked_) {
        screenHooked_ = true;
        QObject::connect(handle, &QWindow::screenChanged, this, [this](QScreen* screen) {
            if (screen == nullptr) {
                return;
            }
            const int dpi = ScreenDpi(screen);
            if (dpi != m_pm.GetDPI()) {
                // Same place, size scaled by the ratio of the DPIs: 400x300 going from 96 to 144
                // becomes 600x450.
                QRect suggested = geometry();
                suggested.setSize(suggested.size() * dpi / m_pm.GetDPI());
                // Must be sent, not posted: lParam points at a local that is gone when this lambda
                // returns.
                SendMessage(WM_DPICHANGED,
                            MakeWParam(static_cast<unsigned>(dpi), static_cast<unsigned>(dpi)),
                            reinterpret_cast<LPARAM>(&suggested));
            }
        });
        if (QScreen* primary = QGuiApplication::primaryScreen()) {
            QObject::connect(primary, &QScreen::geometryChanged, this, [this](const QRect& r) {
                SendMessage(WM_DISPLAYCHANGE, 32,
                            MakeLParam(static_cast<unsigned>(r.width()),
                                       static_cast<unsigned>(r.height())));
            });
        }
    }
}

WId WindowImplBase::TransientOwner() const {
    // A window with its own taskbar entry stands alone, whoever owns it.
    if (appWindow_ || owner_ == nullptr || owner_->window() == nullptr) {
        return 0;
    }
    // A hidden owner (the dialogs never show) gets a native window all the same.
    return owner_->window()->winId();
}

// QWidget's show(), hide(), showNormal() and showMaximized() come through this override, so the
// owner is set again however the window was shown.
void WindowImplBase::setVisible(bool visible) {
    QWidget::setVisible(visible);
    if (visible && isVisible()) {
        // Mapping a plain window took its WM_TRANSIENT_FOR away again.
        x11::SetTransientFor(internalWinId(), TransientOwner());
    }
}

void WindowImplBase::ShowWindow(bool show, bool takeFocus) {
    if (!created_ || destroyed_) {
        return;
    }
    if (!show) {
        hide();
        return;
    }
    // Read by Qt while showing, so it has to be set before the show below.
    setAttribute(Qt::WA_ShowWithoutActivating, !takeFocus);
    PrepareNativeWindow();
    if (isMinimized()) {
        // A plain show() would leave a minimised window minimised.
        showNormal();
    } else {
        QWidget::show();
    }
    if (takeFocus) {
        raise();
        activateWindow();
    }
}

// Answers -1 for a window that is not alive. Otherwise the loop runs until DestroyWindow ends it
// with the closing code.
int WindowImplBase::ShowModal() {
    if (!created_ || destroyed_) {
        return -1;
    }
    ShowWindow(true, true);
    QWidget* owner = owner_ != nullptr ? owner_->window() : nullptr;
    return modal_.Run(owner);
}

void WindowImplBase::Close(int code) {
    // Posted, so a control's handler can call Close and return before the window goes. The code
    // travels as wParam through WM_CLOSE to DestroyWindow, and from there to the modal loop.
    PostMessage(WM_CLOSE, static_cast<WPARAM>(code), 0);
}

void WindowImplBase::CenterWindow() {
    QRect area = PrimaryScreenRect();
    // A hidden owner is passed over in favour of the primary screen. With an owner at x 100, 800
    // wide, a window 300 wide goes to 100 + 250 = 350.
    if (owner_ != nullptr && owner_->window()->isVisible()) {
        area = owner_->window()->geometry();
    }
    const QSize size = this->size();
    move(area.left() + (area.width() - size.width()) / 2,
         area.top() + (area.height() - size.height()) / 2);
}

bool WindowImplBase::IsTopmost() const {
    return (windowFlags() & Qt::WindowStaysOnTopHint) != 0;
}

void WindowImplBase::SetTopmost(bool topmost) {
    MakeWindowTopmost(this, topmost);
}

// Works on the top-level window that holds `window`, so a child widget may be passed.
void MakeWindowTopmost(QWidget* window, bool topmost) {
    if (window == nullptr) {
        return;
    }
    window = window->window();
    const bool isTopmost = (window->windowFlags() & Qt::WindowStaysOnTopHint) != 0;
    if (isTopmost != topmost) {
        const Qt::WindowFlags flags =
            window->windowFlags().setFlag(Qt::WindowStaysOnTopHint, topmost);
        QWindow* handle = window->windowHandle();
        if (window->testAttribute(Qt::WA_WState_Created) && handle != nullptr) {
            // The native window takes the new state as it is: QWidget's own
            // change would destroy and re-create it, a new window with a new
            // id, hidden and without the keyboard.
            window->overrideWindowFlags(flags);
            // overrideWindowFlags changes only the widget's record, so the native window is told
            // separately. Both are needed for IsTopmost() to agree with what is on the screen.
            handle->setFlags(flags);
        } else {
            // Without a native window there is nothing to re-create, and the flags take effect
            // when it is made.
            window->setWindowFlags(flags);
        }
    }
    // Outside the test for a change, so asking again for topmost brings the window back to the
    // front.
    if (topmost && window->isVisible()) {
        window->raise();
    }
}

void WindowImplBase::MoveWindow(const QRect& screenRect) {
    setGeometry(screenRect);
}

bool WindowImplBase::PostMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    return bd::app::PostMessage(GetHWND(), msg, wParam, lParam);
}

LRESULT WindowImplBase::SendMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    return bd::app::SendMessage(this, msg, wParam, lParam);
}

LRESULT WindowImplBase::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    // WM_CREATE does not pass through HandleCustomMessage: the controls an override would work
    // with do not exist yet.
    if (msg == WM_CREATE) {
        bool handled = true;
        return OnCreate(msg, wParam, lParam, handled);
    }
    bool handled = false;
    LRESULT result = HandleCustomMessage(msg, wParam, lParam, handled);
    if (handled) {
        return result;
    }
    return DefWindowProc(msg, wParam, lParam);
}

LRESULT WindowImplBase::DefWindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_CLOSE:
            // wParam is the code given to Close(), or 0 when the close came through SC_CLOSE.
            DestroyWindow(static_cast<int>(wParam));
            return 0;
        case WM_SYSCOMMAND:
            // Windows keeps the low four bits of a system command for itself: 0xF062 masked is
            // 0xF060, SC_CLOSE.
            switch (wParam & 0xFFF0) {
                case SC_CLOSE:
                    SendMessage(WM_CLOSE, 0, 0);
                    break;
                case SC_MAXIMIZE:
                    showMaximized();
                    break;
                case SC_MINIMIZE:
                    showMinimized();
                    break;
                case SC_RESTORE:
                    showNormal();
                    break;
                default:
                    break;
            }
            return 0;
        case WM_SYSKEYDOWN:
            if (wParam == VK_F4) {
                // Alt+F4 goes on as SC_CLOSE and then WM_CLOSE. Each is a message of its own, so
                // HandleCustomMessage can stop the close at any of the three steps.
                SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
                return 0;
            }
            // Tells HandleKey that nobody took the key, so that the focused widget gets it. The
            // result of 0 cannot say so, as a handled message may return 0 too.
            passToControl_ = true;
            return 0;
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_SYSKEYUP:
            passToControl_ = true;
            return 0;
        case WM_NCLBUTTONDBLCLK:
            if (maximizable_) {
                SendMessage(WM_SYSCOMMAND, isMaximized() ? SC_RESTORE : SC_MAXIMIZE, 0);
            }
            return 0;
        case WM_DPICHANGED:
            // Once per change: a window whose own handler already took the DPI
            // is not rescaled again.
            if (static_cast<int>(LowWord(wParam)) != m_pm.GetDPI()) {
                bool handled = false;
                OnDpiChanged(msg, wParam, lParam, handled);
            }
            return 0;
        default:
            (void)lParam;
            return 0;
    }
}

LRESULT WindowImplBase::OnDpiChanged(UINT, WPARAM wParam, LPARAM lParam, bool&) {
    const int dpi = static_cast<int>(LowWord(wParam));
    // The new DPI comes first, since the fonts, images and layout made after it depend on it.
    m_pm.SetDPI(dpi);
    m_pm.ResetDPIAssets();
    if (lParam != 0) {
        const QRect* suggested = reinterpret_cast<const QRect*>(lParam);
        // A changed size lays the window out at once through resizeEvent. The NeedUpdate below
        // covers a rectangle that leaves the size as it was.
        setGeometry(*suggested);
    }
    if (m_pm.GetRoot() != nullptr) {
        m_pm.NeedUpdate();
    }
    return 0;
}

// Runs once; later calls return at the top. It closes the widget, stops the timers, ends the modal
// loop and then reports the end.
void WindowImplBase::DestroyWindow(int code) {
    if (destroyed_ || !created_) {
        return;
    }
    // Set before anything else, so that a call back into this method from the steps below does
    // nothing and messages arriving meanwhile are dropped.
    destroyed_ = true;
    // Makes closeEvent accept this one close; without it the event would be ignored and the widget
    // would stay open.
    closingByUs_ = true;
    QWidget::close();
    closingByUs_ = false;
    timers_.KillAll();
    modal_.End(code);
    // Last, so that an override may delete the window: no member is touched afterwards.
    OnFinalMessage();
}

void WindowImplBase::Notify(TNotifyUI& msg) {
    if (msg.sType == kNotifyClick) {
        OnClick(msg);
    }
}

// The caption buttons are known by control name alone. They go through WM_SYSCOMMAND, so an
// override of HandleCustomMessage sees them like any other system command.
void WindowImplBase::OnClick(TNotifyUI& msg) {
    if (msg.pSender == nullptr) {
        return;
    }
    const QString name = msg.pSender->GetName();
    if (name == u"minbtn") {
        SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
    } else if (name == u"maxbtn") {
        SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    } else if (name == u"restorebtn") {
        SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
    }
}

bool WindowImplBase::KeepsPressInCaption(const QString& className) const {
    return IsClientClass(className);
}

// Classes that need the mouse press themselves. Over anything else in the caption band, a label
// for instance, a press moves the window.
bool WindowImplBase::IsClientClass(const QString& className) {
    static const char* const kClasses[] = {
        "ButtonUI",    "OptionUI", "SliderUI",           "EditUI",    "RichEditUI", "ComboUI",
        "ScrollBarUI", "ListUI",   "ListLabelElementUI", "CheckBoxUI"};
    for (const char* c : kClasses) {
        if (className.compare(QLatin1String(c), Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

// Tests in order of precedence: the window's shape, the size box, the caption. The size box comes
// before the caption, so the top rim of a title bar resizes instead of moving.
int WindowImplBase::OnNcHitTest(const QPoint& screenPoint) {
    const QPoint pt = mapFromGlobal(screenPoint);
    if (!shape_.IsDrawnAt(pt)) {
        // No part of the window: the press belongs to what lies below.
        return HTNOWHERE;
    }
    const QRect client = rect();
    // A maximised window has no resize rim. Otherwise, with a box of 5 in a window 400 wide, x 0
    // to 4 is the left rim and 395 to 399 the right.
    if (!isMaximized()) {
        const QMargins box = m_pm.GetSizeBox();
        const bool left = pt.x() < client.left() + box.left();
        // Built from left and width because QRect::right() is one less than the true edge.
        const bool right = pt.x() >= client.left() + client.width() - box.right();
        if (pt.y() < client.top() + box.top()) {
            return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
        }
        if (pt.y() >= client.top() + client.height() - box.bottom()) {
            return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
        }
        if (left) {
            return HTLEFT;
        }
        if (right) {
            return HTRIGHT;
        }
    }
    const QMargins caption = m_pm.GetCaptionRect();
    // Left, top and bottom are positions, right is an inset: (0,0,100,30) in a window 400 wide
    // covers x 0 to 299 and y 0 to 29. A bottom of 0 matches no point, so there is no caption.
    if (pt.x() >= client.left() + caption.left() &&
        pt.x() < client.left() + client.width() - caption.right() && pt.y() >= caption.top() &&
        pt.y() < caption.bottom()) {
        CControlUI* control = m_pm.FindControl(pt);
        // A point without a control stays client area and does not move the window.
        if (control != nullptr && !KeepsPressInCaption(control->GetClass())) {
            return HTCAPTION;
        }
    }
    return HTCLIENT;
}

bool WindowImplBase::event(QEvent* e) {
    if (MessageEvent* message = AsMessage(e)) {
        if (destroyed_ && message->id != WM_CREATE) {
            // A late message to a window that is gone does nothing.
            message->handled = false;
            return true;
        }
        // From here on only the event is touched, since handling the message may end in
        // OnFinalMessage deleting the window.
        message->result = HandleMessage(message->id, message->wParam, message->lParam);
        message->handled = true;
        return true;
    }
    if (e->type() == QEvent::Paint) {
        shape_.NotePainted(static_cast<QPaintEvent*>(e)->rect());
    }
    return QWidget::event(e);
}

// True means the event is used up and the control under the mouse does not get it. Global
// positions are used because the event may come from any control, each with its own coordinates.
bool WindowImplBase::HandleMouse(QObject*, QMouseEvent* event) {
    const QPoint global = event->globalPosition().toPoint();
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            if (event->button() != Qt::LeftButton) {
                return false;
            }
            const int hit = OnNcHitTest(global);
            if (hit == HTCLIENT || hit == HTNOWHERE) {
                return false;
            }
            QWindow* handle = windowHandle();
            if (hit == HTCAPTION) {
                // The window manager does the move if it can. If not, the window follows the mouse
                // itself: pressed at (500,300) with the window at (450,280), the offset is
                // (50,20), and a mouse at (510,310) puts the window at (460,290).
                if (handle == nullptr || !handle->startSystemMove()) {
                    dragging_ = true;
                    dragOffset_ = global - pos();
                }
                return true;
            }
            Qt::Edges edges;
            // A corner adds two edges: HTTOPLEFT sets the left one here and the top one below.
            if (hit == HTLEFT || hit == HTTOPLEFT || hit == HTBOTTOMLEFT) {
                edges |= Qt::LeftEdge;
            }
            if (hit == HTRIGHT || hit == HTTOPRIGHT || hit == HTBOTTOMRIGHT) {
                edges |= Qt::RightEdge;
            }
            if (hit == HTTOP || hit == HTTOPLEFT || hit == HTTOPRIGHT) {
                edges |= Qt::TopEdge;
            }
            if (hit == HTBOTTOM || hit == HTBOTTOMLEFT || hit == HTBOTTOMRIGHT) {
                edges |= Qt::BottomEdge;
            }
            if (handle != nullptr) {
                handle->startSystemResize(edges);
            }
            return true;
        }
        case QEvent::MouseMove:
            if (dragging_ && (event->buttons() & Qt::LeftButton)) {
                move(global - dragOffset_);
                return true;
            }
            return false;
        case QEvent::MouseButtonRelease:
            if (dragging_) {
                // Only the fallback drag ends here; one taken by the window manager did not set
                // the flag.
                dragging_ = false;
                return true;
            }
            return false;
        case QEvent::MouseButtonDblClick:
            if (event->button() == Qt::LeftButton && OnNcHitTest(global) == HTCAPTION) {
                // Sent as a message so that HandleCustomMessage can take it; by default it
                // switches between maximised and restored when the window may be maximised.
                SendMessage(WM_NCLBUTTONDBLCLK, HTCAPTION,
                            MakeLParam(static_cast<unsigned>(global.x()),
                                       static_cast<unsigned>(global.y())));
                return true;
            }
            return false;
        default:
            return false;
    }
}

// Turns a Qt key event into a key message, for the manager's filters first and then for the
// window. True keeps the key from the control, false lets Qt deliver it as usual.
bool WindowImplBase::HandleKey(QObject* watched, QKeyEvent* event) {
    // A key the focused widget passes on reaches its parents' filters too;
    // the window hears of it once, at the widget that had it first.
    QWidget* focus = QApplication::focusWidget();
    if (focus != nullptr && focus != watched) {
        return false;
    }
    if (destroyed_) {
        return false;
    }
    const unsigned vk = VirtualKeyFromQt(event->key(), event->modifiers());
    // A key without a virtual-key code makes no message and goes to Qt as it is.
    if (vk == 0) {
        return false;
    }
    const bool alt = (event->modifiers() & Qt::AltModifier) != 0;
    const bool press = event->type() == QEvent::KeyPress;
    // X11 repeats a held key as a release and a press each time; the window
    // hears repeated key-downs and one key-up, at the real release.
    if (!press && event->isAutoRepeat()) {
        return false;
    }
    const UINT msg = press ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP);
    // Bit 29 says Alt was down, bit 30 that the key was down before, as the
    // key messages carry them.
    LPARAM lParam = 1;
    if (alt) {
        lParam |= LPARAM{1} << 29;
    }
    // Alt+F4 pressed once gives 0x20000001; the release of a plain key gives 0x40000001.
    if (event->isAutoRepeat() || !press) {
        lParam |= LPARAM{1} << 30;
    }
    LRESULT result = 0;
    if (m_pm.PreMessageHandler(msg, vk, lParam, result)) {
        return true;
    }
    // Cleared first because key messages that did not come through here, such as the one
    // closeEvent posts, may have left it set.
    passToControl_ = false;
    // The key may close the window and delete it, so the members are read again only if it is
    // still there.
    QPointer<WindowImplBase> self(this);
    HandleMessage(msg, vk, lParam);
    if (!self) {
        return true;
    }
    const bool pass = passToControl_;
    passToControl_ = false;
    return !pass;
}

// Sees the events of the controls before they do, which is how a press on a label can move the
// window and how the window hears keys typed into a control.
bool WindowImplBase::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            if (HandleMouse(watched, static_cast<QMouseEvent*>(event))) {
                return true;
            }
            break;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            if (HandleKey(watched, static_cast<QKeyEvent*>(event))) {
                return true;
            }
            break;
        case QEvent::Paint:
            // isAncestorOf stops at window borders, so a popup that belongs to a control is not
            // counted. It is also what mapTo needs to convert the rectangle to window coordinates.
            if (auto* widget = qobject_cast<QWidget*>(watched); widget && isAncestorOf(widget)) {
                const QRect rect = static_cast<QPaintEvent*>(event)->rect();
                shape_.NotePainted(QRect(widget->mapTo(this, rect.topLeft()), rect.size()));
            }
            break;
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

// This and the handlers below serve events that reach the window itself, on bare background or
// passed up by a control, with the same rules as the filter.
void WindowImplBase::mousePressEvent(QMouseEvent* event) {
    if (!HandleMouse(this, event)) {
        QWidget::mousePressEvent(event);
    }
}
void WindowImplBase::mouseMoveEvent(QMouseEvent* event) {
    if (!HandleMouse(this, event)) {
        QWidget::mouseMoveEvent(event);
    }
}
void WindowImplBase::mouseReleaseEvent(QMouseEvent* event) {
    if (!HandleMouse(this, event)) {
        QWidget::mouseReleaseEvent(event);
    }
}
void WindowImplBase::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!HandleMouse(this, event)) {
        QWidget::mouseDoubleClickEvent(event);
    }
}

void WindowImplBase::keyPressEvent(QKeyEvent* event) {
    if (!HandleKey(this, event)) {
        QWidget::keyPressEvent(event);
    }
}

void WindowImplBase::keyReleaseEvent(QKeyEvent* event) {
    if (!HandleKey(this, event)) {
        QWidget::keyReleaseEvent(event);
    }
}

void WindowImplBase::closeEvent(QCloseEvent* event) {
    // True only during the close() call in DestroyWindow.
    if (closingByUs_) {
        event->accept();
        return;
    }
    // A close asked from outside (the window manager, QWidget::close()) takes
    // the Alt+F4 path, later, as a message; the window decides.
    event->ignore();
    // The message is posted, so close() returns with the window still open, and
    // HandleCustomMessage may still refuse.
    if (!destroyed_) {
        PostMessage(WM_SYSKEYDOWN, VK_F4, LPARAM{1} << 29);
    }
}

void WindowImplBase::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    shape_.NotePainted(rect());
    if (m_pm.GetRoot() != nullptr) {
        // Laid out before WM_SIZE is sent, so that a handler finds the controls in their new
        // places.
        m_pm.LayoutNow();
    }
    // Sizes set before Create has marked the window as created are not reported.
    if (created_ && !destroyed_) {
        const WPARAM kind = isMaximized()   ? SIZE_MAXIMIZED
                            : isMinimized() ? SIZE_MINIMIZED
                                            : SIZE_RESTORED;
        // Width in the low word, height in the high one: 800x600 is 0x02580320.
        SendMessage(WM_SIZE, kind,
                    MakeLParam(static_cast<unsigned>(width()), static_cast<unsigned>(height())));
    }
}

void WindowImplBase::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A queued layout is run now, so that the first picture does not show the controls in their
    // old places.
    if (m_pm.IsLayoutPending()) {
        m_pm.LayoutNow();
    }
    // Before the window maps: what the window manager and the X server see
    // from the first moment. (A window the window manager shows again after
    // a minimise is mapped already; its state is the manager's.)
    if (!event->spontaneous() && TransientOwner() != 0) {
        x11::AddSkipTaskbarState(internalWinId());
    }
    shape_.Prepare();
    // kNotifyWindowInit goes out once, at the first show and not when the window is shown again.
    // The zero timer puts it off until the event loop runs, when showing is done; by then the
    // window may have been closed, hence the checks.
    if (!windowInitSent_) {
        windowInitSent_ = true;
        QPointer<WindowImplBase> self(this);
        QTimer::singleShot(0, this, [self] {
            if (self && !self->destroyed_ && self->m_pm.GetRoot() != nullptr) {
                self->m_pm.SendNotify(self->m_pm.GetRoot(), kNotifyWindowInit);
            }
        });
    }
}

// WM_SETFOCUS and WM_KILLFOCUS follow the activation of the whole window; focus moving between its
// controls sends neither.
void WindowImplBase::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && created_ && !destroyed_) {
        SendMessage(isActiveWindow() ? WM_SETFOCUS : WM_KILLFOCUS, 0, 0);
    }
    QWidget::changeEvent(event);
}

}  // namespace bd::skin
