// Stand-ins for the lesson's windows and the tray icon that record what the
// main dialog asks of them, so that its routing and jobs can be watched
// without browsers. A stand-in "ends" like a real window: Finish() marks it
// destroyed and reports WM_WINDOW_CLOSED with its page id to the dialog.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "shell/dialog/tray_icon.h"
#include "shell/login/login_frame.h"
#include "shell/page_window/page_frame.h"

class CKestrelroomDlg;

namespace bdtest {

struct PostedMessage {
    unsigned id = 0;
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;
};

// What both window stand-ins record of the calls every window gets.
template <class Frame>
class RecordingFrame : public Frame {
public:
    void ShowFrame(bool show, bool takeFocus) override {
        shown = show;
        tookFocus = takeFocus;
    }
    bool IsIconic() const override { return iconic; }
    void Restore() override {
        ++restores;
        iconic = false;
    }
    void Close() override { ++closeRequests; }
    bool IsDestroyed() const override { return destroyed; }

    QWidget* owner = nullptr;
    std::wstring title;
    bool shown = false;
    bool tookFocus = false;
    bool iconic = false;
    int restores = 0;
    int closeRequests = 0;
    std::atomic<bool> destroyed{false};

protected:
    void Created(QWidget* ownerWindow, const std::wstring& windowTitle) {
        owner = ownerWindow;
        title = windowTitle;
    }
};

class RecordingPageFrame : public RecordingFrame<IPageFrame> {
public:
    explicit RecordingPageFrame(CKestrelroomDlg* dialog) : dialog_(dialog) {}
    ~RecordingPageFrame() override;

    void SetSkinFile(const std::wstring& file) override { skinFile = file; }
    void SetPageId(int id, bool maximise) override {
        pageId = id;
        maximiseAtStart = maximise;
    }
    void SetOpenOptions(int action, int mode) override {
        pendingAction = action;
        startMode = mode;
    }
    void SetStartWithCourseList(std::uint8_t value) override { startWithCourseList = value; }
    void SetWithoutClass(int value) override { withoutClass = value != 0 ? 1 : withoutClass; }
    void SetActiveId(int id) override { activeId = id; }
    void SetListPosition(int x, int y) override {
        listX = x;
        listY = y;
    }
    void SetBusy(bool value) override { busy = value; }
    bool Create(QWidget* ownerWindow, const std::wstring& windowTitle) override {
        Created(ownerWindow, windowTitle);
        created = !failCreate;
        return created;
    }
    void DockRight(int margin, int top) override { docked = {margin, top}; }
    void CenterWindow() override { centred = true; }
    void BringToTop() override { ++broughtToTop; }
    void MakeTopmost() override { ++madeTopmost; }
    bool PostMessage(unsigned id, std::uintptr_t wParam, std::intptr_t lParam) override {
        std::lock_guard lock(mutex);
        posted.push_back({id, wParam, lParam});
        return true;
    }
    void SetBrowserInterceptMode(int mode) override { interceptMode = mode; }
    bool LoadUrl(const std::wstring& url) override {
        loaded.push_back(url);
        return true;
    }
    bool ReloadPage() override {
        ++reloads;
        return true;
    }
    int ShowPptBox() override { return Call("ShowPptBox"); }
    int OpenMore() override { return Call("OpenMore"); }
    int AddSignActivityGesture() override { return Call("AddSignActivityGesture"); }
    int AddPickActivity() override { return Call("AddPickActivity"); }
    int PrepareAddAnswer() override { return Call("PrepareAddAnswer"); }
    int PrepareAddVote() override { return Call("PrepareAddVote"); }
    int PrepareAddDiscuss() override { return Call("PrepareAddDiscuss"); }

    // The window's end, as its final message reports it.
    void Finish(std::uintptr_t wParam = 0);
    std::vector<std::string> Calls() const {
        std::lock_guard lock(mutex);
        return calls;
    }
    std::vector<PostedMessage> Posted() const {
        std::lock_guard lock(mutex);
        return posted;
    }

    std::wstring skinFile;
    int pageId = 0;
    bool maximiseAtStart = false;
    int pendingAction = -1;
    int startMode = -1;
    int startWithCourseList = -1;
    int withoutClass = 0;
    int activeId = -1;
    int listX = 0;
    int listY = 0;
    bool busy = false;
    bool failCreate = false;
    bool created = false;
    std::pair<int, int> docked{-1, -1};
    bool centred = false;
    int broughtToTop = 0;
    int madeTopmost = 0;
    int interceptMode = -1;
    std::vector<std::wstring> loaded;
    int reloads = 0;

private:
    int Call(const char* name) {
        std::lock_guard lock(mutex);
        calls.emplace_back(name);
        callThreads.push_back(std::this_thread::get_id());
        return 1;
    }

public:
    std::vector<std::thread::id> callThreads;

private:
    CKestrelroomDlg* dialog_;
    mutable std::mutex mutex;
    std::vector<std::string> calls;
    std::vector<PostedMessage> posted;
};

class RecordingLoginFrame : public RecordingFrame<ILoginFrame> {
public:
    explicit RecordingLoginFrame(CKestrelroomDlg* dialog) : dialog_(dialog) {}
    ~RecordingLoginFrame() override;

    void SetSkinFile(const std::wstring& file) override { skinFile = file; }
    void SetPageId(int id) override { pageId = id; }
    void SetAutoLogin(bool value) override { autoLogin = value; }
    void SetAccount(const std::wstring& user, const std::wstring& secret,
                    const std::wstring& fidText) override {
        userName = user;
        password = secret;
        fid = fidText;
    }
    void LoadRememberedLogin(const std::wstring& path) override { rememberedPath = path; }
    void SetClosedBySignIn(bool value) override { closedBySignIn = value; }
    bool Create(QWidget* ownerWindow, const std::wstring& windowTitle) override {
        Created(ownerWindow, windowTitle);
        ++creates;
        created = true;
        return true;
    }
    void SetFocus() override { focused = true; }
    bool IsCreated() const override { return created; }
    bool PostMessage(unsigned id, std::uintptr_t wParam, std::intptr_t lParam) override;
    void GetQRCodeScanCodeStatus(QRCodeStatusInfo status) override;

    std::vector<PostedMessage> Posted() const {
        std::lock_guard lock(mutex_);
        return posted_;
    }
    std::vector<QRCodeStatusInfo> Statuses() const {
        std::lock_guard lock(mutex_);
        return statuses_;
    }
    std::vector<std::thread::id> StatusThreads() const {
        std::lock_guard lock(mutex_);
        return statusThreads_;
    }
    // Waits until `count` status records have arrived; false after 15 s.
    bool WaitForStatuses(size_t count) const;
    bool WaitForPost(unsigned id) const;

    std::wstring skinFile;
    int pageId = 0;
    bool autoLogin = false;
    std::wstring userName;
    std::wstring password;
    std::wstring fid;
    std::wstring rememberedPath;
    bool closedBySignIn = false;
    int creates = 0;
    bool created = false;
    bool focused = false;

private:
    CKestrelroomDlg* dialog_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<PostedMessage> posted_;
    std::vector<QRCodeStatusInfo> statuses_;
    std::vector<std::thread::id> statusThreads_;
};

class RecordingTray : public ITrayIcon {
public:
    void Add(const QIcon&, const QString& text) override {
        added = true;
        tip = text;
    }
    void SetTip(const QString& text) override { tip = text; }
    void ShowBalloon(const QString& title, const QString& text, int timeoutMs) override {
        balloons.push_back({title, text, timeoutMs});
    }
    void ShowMenu(const std::vector<TrayMenuItem>& items) override { menus.push_back(items); }
    void Remove() override { removed = true; }

    struct Balloon {
        QString title;
        QString text;
        int timeoutMs = 0;
    };
    bool added = false;
    bool removed = false;
    QString tip;
    std::vector<Balloon> balloons;
    std::vector<std::vector<TrayMenuItem>> menus;
};

// The icon the dialog owns: it hands everything to a record that outlives the
// dialog, so that a test can look at it after the program has ended.
class ForwardingTray : public ITrayIcon {
public:
    explicit ForwardingTray(std::shared_ptr<RecordingTray> record) : record_(std::move(record)) {}
    void Add(const QIcon& icon, const QString& tip) override {
        record_->onMouse = onMouse;
        record_->onCommand = onCommand;
        record_->Add(icon, tip);
    }
    void SetTip(const QString& tip) override { record_->SetTip(tip); }
    void ShowBalloon(const QString& title, const QString& text, int timeoutMs) override {
        record_->ShowBalloon(title, text, timeoutMs);
    }
    void ShowMenu(const std::vector<TrayMenuItem>& items) override { record_->ShowMenu(items); }
    void Remove() override { record_->Remove(); }

private:
    std::shared_ptr<RecordingTray> record_;
};

}  // namespace bdtest
