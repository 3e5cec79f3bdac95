// The real page and toolbar window (CFloatFrameWnd) behind the dialog's
// IPageFrame.
#pragma once

#include <memory>

#include "shell/page_window/float_frame_wnd.h"
#include "shell/page_window/page_frame.h"

class CFloatFrameWndDelegate;

class CFloatFramePage : public IPageFrame {
public:
    explicit CFloatFramePage(CFloatFrameWndDelegate* delegate);
    ~CFloatFramePage() override;

    void SetSkinFile(const std::wstring& file) override;
    void SetPageId(int pageId, bool maximiseAtStart) override;
    void SetOpenOptions(int pendingAction, int startMode) override;
    void SetStartWithCourseList(std::uint8_t value) override;
    void SetWithoutClass(int value) override;
    void SetActiveId(int activeId) override;
    void SetListPosition(int x, int y) override;
    void SetBusy(bool busy) override;
    bool Create(QWidget* owner, const std::wstring& title) override;
    void DockRight(int margin, int top) override;
    void CenterWindow() override;
    void ShowFrame(bool show, bool takeFocus) override;
    bool IsIconic() const override;
    void Restore() override;
    void BringToTop() override;
    void MakeTopmost() override;
    void Close() override;
    bool IsDestroyed() const override;
    bool PostMessage(unsigned id, std::uintptr_t wParam, std::intptr_t lParam) override;
    void SetBrowserInterceptMode(int mode) override;
    bool LoadUrl(const std::wstring& url) override;
    bool ReloadPage() override;
    int ShowPptBox() override;
    int OpenMore() override;
    int AddSignActivityGesture() override;
    int AddPickActivity() override;
    int PrepareAddAnswer() override;
    int PrepareAddVote() override;
    int PrepareAddDiscuss() override;

    CFloatFrameWnd* window() const { return window_.get(); }

private:
    struct Deleter {
        void operator()(CFloatFrameWnd* window) const;
    };
    std::unique_ptr<CFloatFrameWnd, Deleter> window_;
    bd::app::Handle handle_ = 0;
};
