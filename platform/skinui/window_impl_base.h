// The base of every skin window: a frameless top-level QWidget built from a
// layout file, driven by numbered window messages.
//
// Messages (posted by handle from any thread, or sent) go to HandleMessage,
// which hands them to HandleCustomMessage and then to the library's own
// handling (DefWindowProc). Qt's events become messages too:
//   resize -> WM_SIZE, deactivation -> WM_KILLFOCUS, screen change ->
//   WM_DPICHANGED, primary-screen change -> WM_DISPLAYCHANGE,
//   key press/release -> WM_KEYDOWN/WM_KEYUP (WM_SYSKEY* with Alt), seen
//   before the focused control, which gets the key only when the message
//   reaches the library's handling; a held key gives repeated key-downs and
//   one key-up;
//   a close request of the window system (or QWidget::close()) ->
//   WM_SYSKEYDOWN with VK_F4, whose library handling is WM_SYSCOMMAND
//   SC_CLOSE, whose handling is WM_CLOSE, which destroys the window. Alt+F4
//   never reaches a program under most window managers, so the request takes
//   that path; a window that swallows Alt+F4 refuses the request.
// A mouse press goes through OnNcHitTest first: HTCAPTION drags the window,
// the edge codes resize it, HTCLIENT leaves the press to the control.
//
// A layout with a transparent background is shaped to what it draws (see
// WindowShape): its fully transparent pixels show and take the mouse for what
// lies below, and hit-test as HTNOWHERE. A window with an owner is the owner's
// transient and has no taskbar entry of its own, unless it was made with
// WS_EX_APPWINDOW.
// There is no Escape-closes default anywhere.
//
// Close(code) posts WM_CLOSE; destroying hides the window, ends its modal run
// with the code and calls OnFinalMessage. The object itself belongs to whoever
// created it, who deletes it afterwards (never inside OnFinalMessage; use
// deleteLater there). Messages that arrive after destruction are dropped.
#pragma once

#include <QPointer>
#include <QWidget>

#include "platform/app/message_event.h"
#include "platform/app/modal_run.h"
#include "platform/app/timer_set.h"
#include "platform/skinui/notify.h"
#include "platform/skinui/paint_manager.h"
#include "platform/skinui/window_shape.h"
#include "platform/skinui/window_styles.h"

namespace bd::skin {

class WindowImplBase : public QWidget,
                       public INotifyUI,
                       public IMessageFilterUI,
                       public IDialogBuilderCallback {
public:
    WindowImplBase();
    ~WindowImplBase() override;

    // Builds the window (WM_CREATE -> OnCreate); false when OnCreate fails,
    // and the window is then never shown. `owner` may be null.
    bool Create(QWidget* owner, const QString& title, std::uint32_t style, std::uint32_t exStyle,
                const QRect& rc = QRect());
    void ShowWindow(bool show = true, bool takeFocus = true);
    // Shows the window and runs it modally; returns the code given to Close.
    int ShowModal();
    void Close(int code = 1);
    void CenterWindow();
    void SetTopmost(bool topmost);
    bool IsTopmost() const;
    bool IsZoomed() const { return isMaximized(); }
    bool IsIconic() const { return isMinimized(); }
    bool IsCreated() const { return created_; }
    bool IsDestroyed() const { return destroyed_; }
    bool IsModalRunning() const { return modal_.IsRunning(); }
    QWidget* GetOwner() const { return owner_; }

    // The window's message handle (for workers: bd::app::PostMessage).
    bd::app::Handle GetHWND() const { return endpoint_.handle(); }
    bool PostMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
    LRESULT SendMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
    void SetTimer(UINT id, int intervalMs) { timers_.Set(id, intervalMs); }
    void KillTimer(UINT id) { timers_.Kill(id); }

    QRect GetWindowRect() const { return geometry(); }  // screen coordinates
    QRect GetClientRect() const { return rect(); }
    void MoveWindow(const QRect& screenRect);
    CPaintManagerUI& GetPaintManager() { return m_pm; }
    CControlUI* FindControl(const QString& name) const { return m_pm.FindControl(name); }
    // Why the last OnCreate could not build the layout.
    const QString& LastBuildError() const { return buildError_; }

    // Hooks.
    virtual QString GetWindowClassName() const;
    virtual QString GetSkinFile();
    virtual QString GetSkinFolder();
    // Builds GetSkinFile(), attaches it, registers the notifier, runs
    // InitWindow. -1 when the layout cannot be built.
    virtual LRESULT OnCreate(UINT msg, WPARAM wParam, LPARAM lParam, bool& bHandled);
    virtual void InitWindow();
    virtual void OnFinalMessage();
    virtual LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    virtual LRESULT HandleCustomMessage(UINT msg, WPARAM wParam, LPARAM lParam, bool& bHandled);
    // HTCLIENT, HTCAPTION, an edge code, or HTNOWHERE where the window draws
    // nothing, for a point in screen coordinates.
    virtual int OnNcHitTest(const QPoint& screenPoint);
    // "click" goes to OnClick; a notifier that does not call this skips it.
    void Notify(TNotifyUI& msg) override;
    // "minbtn" minimises, "maxbtn" maximises, "restorebtn" restores.
    virtual void OnClick(TNotifyUI& msg);
    CControlUI* CreateControl(const QString& tagName) override;
    // Keyboard messages before the controls; nothing by default.
    LRESULT MessageHandler(UINT msg, WPARAM wParam, LPARAM lParam, bool& bHandled) override;
    // The shared DPI handler: DPI from the low word of wParam, lParam a
    // QRect* with the suggested window rectangle (or 0). Leaves bHandled as
    // it was, so the default processing runs as well.
    virtual LRESULT OnDpiChanged(UINT msg, WPARAM wParam, LPARAM lParam, bool& bHandled);

    // Controls whose press stays with them inside a caption (the hit test's list).
    static bool IsClientClass(const QString& className);
    // The hit test's list of this window: IsClientClass unless a window has its own.
    virtual bool KeepsPressInCaption(const QString& className) const;
    void setVisible(bool visible) override;

protected:
    // The library's own handling of a message.
    LRESULT DefWindowProc(UINT msg, WPARAM wParam, LPARAM lParam);
    // OnCreate's step after the build: the layout's window attributes
    // (transparency, size limits), then the root attached and the notifier
    // registered.
    void AttachRoot(CControlUI* root);

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

    CPaintManagerUI m_pm;

private:
    void DestroyWindow(int code);
    void PrepareNativeWindow();
    // The owner's native window (made when it has none yet), whose transient
    // this window is; 0 without owner and for a window with its own taskbar
    // entry (WS_EX_APPWINDOW).
    WId TransientOwner() const;
    bool HandleMouse(QObject* watched, QMouseEvent* event);
    // True when the key was handled before the control.
    bool HandleKey(QObject* watched, QKeyEvent* event);

    QPointer<QWidget> owner_;
    bool created_ = false;
    bool destroyed_ = false;
    bool closingByUs_ = false;
    bool maximizable_ = false;
    bool appWindow_ = false;
    bool windowInitSent_ = false;
    bool screenHooked_ = false;
    bool passToControl_ = false;
    bool dragging_ = false;
    QPoint dragOffset_;
    QString buildError_;
    bd::app::ModalRun modal_;
    bd::app::TimerSet timers_;
    WindowShape shape_;
    bd::app::Endpoint endpoint_;  // last: the first to go
};

// Stay-on-top for any window (a skin window or another QWidget), keeping it
// shown where it was.
void MakeWindowTopmost(QWidget* window, bool topmost = true);

}  // namespace bd::skin
