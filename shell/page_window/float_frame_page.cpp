#include "shell/page_window/float_frame_page.h"

#include "platform/app/message_event.h"
#include "shell/controls/program_icon.h"
#include "shell/controls/window_handoff.h"

void CFloatFramePage::Deleter::operator()(CFloatFrameWnd* window) const {
    DeleteWindowOnItsThread(window);
}

CFloatFramePage::CFloatFramePage(CFloatFrameWndDelegate* delegate) : window_(new CFloatFrameWnd) {
    window_->delegate = delegate;
    handle_ = window_->GetHWND();
}

CFloatFramePage::~CFloatFramePage() = default;

void CFloatFramePage::SetSkinFile(const std::wstring& file) {
    window_->SetSkinFile(QString::fromStdWString(file));
}
void CFloatFramePage::SetPageId(int pageId, bool maximiseAtStart) {
    window_->SetPageId(pageId, maximiseAtStart);
}
void CFloatFramePage::SetOpenOptions(int pendingAction, int startMode) {
    window_->SetOpenOptions(pendingAction, startMode);
}
void CFloatFramePage::SetStartWithCourseList(std::uint8_t value) {
    window_->SetStartWithCourseList(value != 0);
}
void CFloatFramePage::SetWithoutClass(int value) {
    window_->SetWithoutClass(value);
}
void CFloatFramePage::SetActiveId(int activeId) {
    window_->SetActiveId(activeId);
}
void CFloatFramePage::SetListPosition(int x, int y) {
    window_->SetListPosition(x, y);
}
void CFloatFramePage::SetBusy(bool busy) {
    window_->SetBusyFlag(busy);
}
bool CFloatFramePage::Create(QWidget* owner, const std::wstring& title) {
    window_->setWindowIcon(ProgramIcon());
    return window_->Create(owner, QString::fromStdWString(title), kOverlappedWindowStyle, 0);
}
void CFloatFramePage::DockRight(int margin, int top) {
    window_->DockRight(nullptr, margin, top);
}
void CFloatFramePage::CenterWindow() {
    window_->CenterWindow();
}
void CFloatFramePage::ShowFrame(bool show, bool takeFocus) {
    window_->ShowFrame(show, takeFocus);
}
bool CFloatFramePage::IsIconic() const {
    return window_->IsIconic();
}
void CFloatFramePage::Restore() {
    window_->SendMessage(bd::app::WM_SYSCOMMAND, bd::app::SC_RESTORE, 0);
}
void CFloatFramePage::BringToTop() {
    window_->raise();
    window_->activateWindow();
}
void CFloatFramePage::MakeTopmost() {
    bd::skin::MakeWindowTopmost(window_.get());
}
void CFloatFramePage::Close() {
    window_->Close();
}
bool CFloatFramePage::IsDestroyed() const {
    return window_->IsDestroyed();
}
bool CFloatFramePage::PostMessage(unsigned id, std::uintptr_t wParam, std::intptr_t lParam) {
    return bd::app::PostMessage(handle_, id, wParam, lParam);
}
void CFloatFramePage::SetBrowserInterceptMode(int mode) {
    window_->SetBrowserInterceptMode(mode);
}
bool CFloatFramePage::LoadUrl(const std::wstring& url) {
    return window_->LoadUrl(url);
}
bool CFloatFramePage::ReloadPage() {
    return window_->ReloadPage();
}
int CFloatFramePage::ShowPptBox() {
    return window_->ShowPptBox();
}
int CFloatFramePage::OpenMore() {
    return window_->OpenMore();
}
int CFloatFramePage::AddSignActivityGesture() {
    return window_->AddSignActivityGesture();
}
int CFloatFramePage::AddPickActivity() {
    return window_->AddPickActivity();
}
int CFloatFramePage::PrepareAddAnswer() {
    return window_->PrepareAddAnswer();
}
int CFloatFramePage::PrepareAddVote() {
    return window_->PrepareAddVote();
}
int CFloatFramePage::PrepareAddDiscuss() {
    return window_->PrepareAddDiscuss();
}
