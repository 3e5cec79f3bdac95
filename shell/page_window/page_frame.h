// What the main dialog asks of a page or toolbar window. The dialog holds one
// per window slot and never sees the window class itself, so its routing and
// jobs work the same with the real windows and with a recording stand-in.
#pragma once

#include <QWidget>
#include <cstdint>
#include <string>

class IPageFrame {
public:
    virtual ~IPageFrame() = default;

    // Before the window exists.
    virtual void SetSkinFile(const std::wstring& file) = 0;
    virtual void SetPageId(int pageId, bool maximiseAtStart) = 0;
    virtual void SetOpenOptions(int pendingAction, int startMode) = 0;
    virtual void SetStartWithCourseList(std::uint8_t value) = 0;
    virtual void SetWithoutClass(int value) = 0;
    virtual void SetActiveId(int activeId) = 0;
    virtual void SetListPosition(int x, int y) = 0;
    // The busy flag: set before the dialog closes the course list on its own.
    virtual void SetBusy(bool busy) = 0;

    // Creates the window (visible, overlapped) with the owner and title; false
    // when it could not be built.
    virtual bool Create(QWidget* owner, const std::wstring& title) = 0;
    virtual void DockRight(int margin, int top) = 0;
    virtual void CenterWindow() = 0;
    virtual void ShowFrame(bool show, bool takeFocus) = 0;
    virtual bool IsIconic() const = 0;
    virtual void Restore() = 0;
    // Same place and size, top of the z-order, activated.
    virtual void BringToTop() = 0;
    virtual void MakeTopmost() = 0;
    // Asks the window to close (posts WM_CLOSE to it).
    virtual void Close() = 0;
    // True once the window has been destroyed (its end was reported).
    virtual bool IsDestroyed() const = 0;
    // Any thread.
    virtual bool PostMessage(unsigned id, std::uintptr_t wParam, std::intptr_t lParam) = 0;

    virtual void SetBrowserInterceptMode(int mode) = 0;
    virtual bool LoadUrl(const std::wstring& url) = 0;
    virtual bool ReloadPage() = 0;

    // The course page's own functions; called from the activity workers.
    virtual int ShowPptBox() = 0;
    virtual int OpenMore() = 0;
    virtual int AddSignActivityGesture() = 0;
    virtual int AddPickActivity() = 0;
    virtual int PrepareAddAnswer() = 0;
    virtual int PrepareAddVote() = 0;
    virtual int PrepareAddDiscuss() = 0;
};
